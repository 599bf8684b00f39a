/*
 * Holds or assembles the texts of the demo folder: the client's data files, the shaders, the help
 * pages and the changelog. The data files and help pages are tables of a path and its content,
 * built on the first call and handed out by reference. The shader texts are put together from a
 * table of uniforms by shader name, from which both the declarations and the test that keeps them
 * in use are made. Nothing here touches the disk or depends on the order of calls.
 */
#include "tools/demodata/demo_texts.h"

namespace DemoData {

namespace {

// The data files keep the line ends the client writes itself.
std::string lines(std::initializer_list<const char*> rows)
{
    // Rows are passed without a line end, and each gets one, the last included, so a file made
    // here ends with a complete line. The shaders, help pages and changelog do not come through
    // here and use a plain \n.
    std::string text;
    for (const char* row : rows)
        text += std::string(row) + "\r\n";
    return text;
}

} // namespace

// Each pair is a file name and its whole content. In the .tsv rows, \t is a real tab between name
// and description, while \\n writes a backslash and an n, so that a description with a line break
// still fills just one line of the file.
const std::vector<std::pair<std::string, std::string>>& dataTexts()
{
    // Being static, the list lives until the program ends, so the returned reference stays valid.
    static const std::vector<std::pair<std::string, std::string>> texts = {
        {"LoreData.ini",
         lines({"; Lore of the demo data: one section per lore number. r is the radius in",
                "; which it shows, x, y and z its place (each from 1), trigger \"auto\" or",
                "; \"activate\".",
                "[1]",
                "title=Demo beacon",
                "text=A beacon left by the demo data. It marks nothing of importance.",
                "trigger=activate",
                "r=4",
                "x=100",
                "y=100",
                "z=1",
                "[2]",
                "title=Quiet sector",
                "text0=The sensors find little here.",
                "text1=A good place to try the controls.",
                "trigger=auto",
                "r=8",
                "x=120",
                "y=90",
                "z=1"})},
        {"ActionDesc.tsv",
         lines({"; Actions of the demo data: name, tab, description (\\n breaks the line).",
                "Repair\tMends the hull of your ship over a few seconds.",
                "Scan\tShows what lies around your ship.\\nNeeds a working scanner.",
                "Warp\tJumps to the selected place when the drive is charged."})},
        {"SkillDesc.tsv",
         lines({"; Skills of the demo data: name, tab, description (\\n breaks the line).",
                "Piloting\tHow well you steer your ship.",
                "Engineering\tHow well you keep your ship running.",
                "Trading\tHow well you buy and sell."})},
        {"StatDesc.tsv",
         lines({"; Stats of the demo data: name, tab, description (\\n breaks the line).",
                "Name\tThe name of your character.",
                "Level\tYour experience level.",
                "Strength\tRaises the weight you carry.",
                "Intelligence\tRaises what you learn.",
                "Dexterity\tRaises how quickly you act."})},
        {"GuiColorThemes.ini",
         lines({"; Colour themes of the demo data, offered besides the current colours.",
                "[1]",
                "id=demoDusk",
                "title=Demo Dusk",
                "colorActive=rgba(255,170,60,1.00)",
                "colorBackground=rgba(20,24,48,0.90)",
                "colorDefault=rgba(120,140,200,1.00)",
                "colorDisabled=rgba(90,90,110,1.00)",
                "colorForeground=rgba(235,235,245,1.00)",
                "colorHover=rgba(255,210,120,1.00)",
                "colorPressed=rgba(220,110,40,1.00)",
                "colorSelected=rgba(120,140,200,0.50)",
                "[2]",
                "id=demoMoss",
                "title=Demo Moss",
                "colorActive=rgba(150,220,120,1.00)",
                "colorBackground=rgba(18,36,24,0.90)",
                "colorDefault=rgba(90,160,110,1.00)",
                "colorDisabled=rgba(80,100,85,1.00)",
                "colorForeground=rgba(230,240,225,1.00)",
                "colorHover=rgba(190,240,150,1.00)",
                "colorPressed=rgba(60,140,70,1.00)",
                "colorSelected=rgba(90,160,110,0.50)"})},
        {"ChatFilters.ini",
         lines({"; Chat filters of the demo data: one section per filter, each off until",
                "; switched on in the client. type: RegularExpression, String,",
                "; StringBegin or StringEnd; target: Any, FormText, Local or Text.",
                "[Hide sales]",
                "type=StringBegin",
                "filter=WTS ",
                "target=Text",
                "[Hide shouting]",
                "type=RegularExpression",
                "filter=^[A-Z !?]{12,}$",
                "target=Local"})},
    };
    return texts;
}

namespace {

// The uniforms the client sets on each shader (besides the texture
// "tex0"), as "type name". The stages declare them and keep them in use,
// so that setting one finds it, though a pass-through needs none of them.
std::vector<std::string> uniformsOf(const std::string& shaderName)
{
    // Each entry must be the GLSL type, one space and the name: declareUniforms copies it as it
    // stands, and unusedGuard cuts it at the first space. A uniform added here reaches both the
    // declaration and the guard.
    static const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"pointLight", {"vec3 colour", "float distpow", "float fade"}},
        {"blur", {"float size", "float intensity"}},
        {"blur2", {"float offset"}},
        {"fxaa", {"float reduceMin", "float reduceMul", "vec2 resolution", "float spanMax"}},
        {"gamma", {"float gamma"}},
        {"grain", {"float strength", "float time"}},
        {"grayscale", {"float colorize", "vec3 weight"}},
        {"hsv", {"vec3 hsv"}},
        {"pixelate", {"float threshold"}},
        {"rgb", {"vec3 rgb"}},
        {"trans", {"vec4 col0"}},
        {"vignette", {"float extend", "float intensity", "vec2 resolution"}},
    };
    for (const auto& [name, uniforms] : table) {
        if (name == shaderName)
            return uniforms;
    }
    // A shader name that is not in the table is no error: it gets no declarations and no guard,
    // which leaves a plain pass-through.
    return {};
}

// The declarations, and a test that no value the client sets can pass,
// which keeps each uniform in use.
std::string declareUniforms(const std::vector<std::string>& uniforms)
{
    // "float size" becomes the line "uniform float size;".
    std::string text;
    for (const std::string& uniform : uniforms)
        text += "uniform " + uniform + ";\n";
    return text;
}

// For "blur" the test reads "size < -1.0e30 || intensity < -1.0e30". GLSL compilers may drop a
// uniform that cannot affect the output, and looking it up would then find nothing; the assignment
// behind the test gives each one a possible effect. The text assigns to result, so it has to stand
// in main after that variable's declaration.
std::string unusedGuard(const std::vector<std::string>& uniforms)
{
    std::string test;
    for (const std::string& uniform : uniforms) {
        const std::string name = uniform.substr(uniform.find(' ') + 1);
        // The < of GLSL compares scalars, so a vector is tested by its first component: "vec3 hsv"
        // gives "hsv.x". The rfind from position 0 matches the type at the start alone.
        const std::string value = uniform.rfind("float", 0) == 0 ? name : name + ".x";
        test += (test.empty() ? "" : " || ") + value + " < -1.0e30";
    }
    // Without uniforms there is no condition, and an empty if would not compile, so the whole
    // statement is left out.
    return test.empty() ? std::string() : "    if (" + test + ")\n        result = vec4(0.0);\n";
}

} // namespace

// The fragment stages run with the fixed vertex stage of the compatibility
// profile, which hands over the texture coordinate and the vertex colour.
std::string fragmentShaderText(const std::string& shaderName)
{
    const std::vector<std::string> uniforms = uniformsOf(shaderName);
    // "trans" multiplies the texture by its uniform col0 instead of the vertex colour. That
    // already keeps col0 in use, so this shader needs no guard.
    const bool tinted = shaderName == "trans";
    // The #version line has to come before all other code of a shader. The compatibility profile
    // is needed for gl_TexCoord, gl_Color and gl_FragColor, which the core profile lacks.
    return "#version 330 compatibility\n"
           "// Demo data: passes the texture through.\n"
           "uniform sampler2D tex0;\n"
           + declareUniforms(uniforms)
           + "void main()\n"
             "{\n"
             "    vec4 result = texture(tex0, gl_TexCoord[0].xy) * "
           + (tinted ? "col0" : "gl_Color") + ";\n" + (tinted ? std::string() : unusedGuard(uniforms))
           + "    gl_FragColor = result;\n"
             "}\n";
}

// The output block must agree with the input block in pointLightFragmentText in its name,
// fragmentType, and in the type, name and order of its members; otherwise the two stages do not
// link. Change both together.
std::string pointLightVertexText()
{
    return "#version 330 compatibility\n"
           "// Demo data: passes the vertex through to the fragment block.\n"
           "out fragmentType\n"
           "{\n"
           "    vec3 normal;\n"
           "    vec4 color;\n"
           "} fragment;\n"
           "void main()\n"
           "{\n"
           "    fragment.normal = normalize(gl_NormalMatrix * gl_Normal);\n"
           "    fragment.color = gl_Color;\n"
           "    gl_Position = ftransform();\n"
           "}\n";
}

// Takes its colour from the vertex stage's block and reads no texture, so tex0 is not declared.
// The normal is part of the block but does not affect the result. The uniforms come from the same
// table as those of the other shaders, under "pointLight".
std::string pointLightFragmentText()
{
    const std::vector<std::string> uniforms = uniformsOf("pointLight");
    return "#version 330 compatibility\n"
           "// Demo data: gives the colour handed over.\n"
           "in fragmentType\n"
           "{\n"
           "    vec3 normal;\n"
           "    vec4 color;\n"
           "} fragment;\n"
           + declareUniforms(uniforms)
           + "void main()\n"
             "{\n"
             "    vec4 result = fragment.color;\n"
           + unusedGuard(uniforms)
           + "    gl_FragColor = result;\n"
             "}\n";
}

// The links on the welcome page leave out the numbers, the plus sign and the ending of the paths:
// Topics/Flying stands for "1.+.Topics/1.Flying.txt". A renamed page needs its link changed too.
// The keys on the topic pages are fixed text, unlike the rows of quickReferenceRows, so a change
// of the default keys has to be repeated here by hand.
const std::vector<std::pair<std::string, std::string>>& helpPageTexts()
{
    static const std::vector<std::pair<std::string, std::string>> pages = {
        {"0.Welcome.txt",
         "Welcome to Corvessa\n"
         "===================\n"
         "\n"
         "These help pages belong to the demo data that CVADemoData made;\n"
         "the game's own data brings the real ones.\n"
         "\n"
         "Pick a page in the tree on the left, or follow a link:\n"
         "[&hTopics/Flying] steering your ship\n"
         "[&hTopics/Chat] talking to other pilots\n"
         "\n"
         "The Quick reference button below shows the controls at a glance.\n"},
        {"1.+.Topics/1.Flying.txt",
         "Flying\n"
         "======\n"
         "\n"
         "W or Up: forward\n"
         "S or Down: backward\n"
         "A or Left, D or Right: turn\n"
         "Shift with A or D: slide sideways\n"
         "\n"
         "Click on the galaxy map ([&c/map]) to set a course.\n"},
        {"1.+.Topics/2.Chat.txt",
         "Chat\n"
         "====\n"
         "\n"
         "Return opens the chat line; type and press Return to send.\n"
         "A line that starts with \"/\" is a command, such as /map or /help.\n"
         "Escape closes the line without sending.\n"},
    };
    return pages;
}

std::string changelogText()
{
    // The XML declaration must be the very first thing in the document, so nothing may be put
    // before it, not even a blank line. The version numbers are fixed text and are not taken from
    // the client.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<patches>\n"
           "  <patch version=\"41\">\n"
           "    <client version=\"0.5.35\">\n"
           "      <change>Demo data: the launcher, the loading screen and a flat world to fly in</change>\n"
           "      <change>Characters are saved as soon as Save to list is pressed</change>\n"
           "    </client>\n"
           "    <custom title=\"Made for the demo folder, not a real release\"/>\n"
           "  </patch>\n"
           "</patches>\n";
}

} // namespace DemoData
