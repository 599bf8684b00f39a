/*
 * Loads the source code of a shader's stages and, when asked to, compiles it into an sf::Shader.
 * The composition says which of the vertex, geometry and fragment stages belong to the asset; it
 * and the build flag must be set before load(). For each stage used, load() looks for a file and
 * falls back to the provider's built-in code, then the build step checks the system's support and
 * compiles. A build sets a flag shared by all shader assets, which lets releaseCompiler() free the
 * driver's compiler once afterwards.
 */
#include "client/asset/asset_provider.h"
#include "client/asset/asset_text.h"
#include "platform/large_blocks.h"
#include "platform/x11_display.h"
#include "client/runtime/data_files.h"
#include "client/runtime/log.h"
#include "trellum/file.h"

#include <SFML/Graphics/Shader.hpp>
#include <SFML/Window/Context.hpp>

#include <stdexcept>

namespace CVAClient {

namespace {

// While these are empty the availability tests ask the real system; setSupportForTesting() fills
// them, and passing empty functions brings the real query back.
std::function<bool()> shaderSupport;
std::function<bool()> geometrySupport;
// A shader was built since the compiler was last released.
bool compilerUsed = false;

bool validComposition(std::int32_t composition)
{
    return composition >= AssetTextShader::Geometry && composition <= AssetTextShader::Vertex;
}

} // namespace

AssetTextShader::AssetTextShader()
{
    subType = Shader;
    formats = {ShaderCode};
}

// Defined here, where sf::Shader is a complete type, which deleting the owned shader needs.
AssetTextShader::~AssetTextShader() = default;

// A shader can have one file per stage, so the single-path methods are refused; findFileVertex()
// and its siblings look for the files instead.
std::string AssetTextShader::getFilePath() const { throwUnusedMethod(); }
Asset* AssetTextShader::setFilePath(const std::string&) { throwUnusedMethod(); }
std::string AssetTextShader::findFile() { throwUnusedMethod(); }

std::string AssetTextShader::compositionToString(std::int32_t composition)
{
    switch (composition) {
    case Unknown: return "Unknown";
    case Geometry: return "Geometry";
    case GeometryFragment: return "GeometryFragment";
    case GeometryFragmentVertex: return "GeometryFragmentVertex";
    case GeometryVertex: return "GeometryVertex";
    case Fragment: return "Fragment";
    case FragmentVertex: return "FragmentVertex";
    case Vertex: return "Vertex";
    default: return "?";
    }
}

bool AssetTextShader::usesVertex(std::int32_t composition)
{
    return composition == GeometryFragmentVertex || composition == GeometryVertex || composition == FragmentVertex
           || composition == Vertex;
}

bool AssetTextShader::usesGeometry(std::int32_t composition)
{
    // A range test: it holds only while the enum keeps the geometry compositions together, from
    // Geometry to GeometryVertex.
    return composition >= Geometry && composition <= GeometryVertex;
}

bool AssetTextShader::usesFragment(std::int32_t composition)
{
    return composition == GeometryFragment || composition == GeometryFragmentVertex || composition == Fragment
           || composition == FragmentVertex;
}

AssetTextShader* AssetTextShader::setComposition(std::int32_t value)
{
    // The first value other than Unknown stays; later calls change nothing and give no sign of it.
    if (composition == Unknown)
        composition = value;
    return this;
}

AssetTextShader* AssetTextShader::setBuildShader(bool value)
{
    buildShader = value;
    return this;
}

std::string AssetTextShader::getVertexCode() const
{
    // The test is on the composition, not on the string: a Geometry asset is compiled with the
    // built-in vertex code, but that code is not handed out here.
    if (!usesVertex(composition))
        throw std::logic_error("Invalid composition to return the vertex shader code!");
    return vertexCode;
}

std::string AssetTextShader::getGeometryCode() const
{
    if (!usesGeometry(composition))
        throw std::logic_error("Invalid composition to return the geometry shader code!");
    return geometryCode;
}

std::string AssetTextShader::getFragmentCode() const
{
    if (!usesFragment(composition))
        throw std::logic_error("Invalid composition to return the fragment shader code!");
    return fragmentCode;
}

// Null until a load() has got past the support checks. A failed compile still leaves an object
// here, so a non-null pointer does not prove a usable shader; compiled holds that result. The
// asset keeps ownership.
sf::Shader* AssetTextShader::getShader() const
{
    if (!buildShader)
        throw std::logic_error("There is no sf::Shader!");
    return shader.get();
}

bool AssetTextShader::shadersAvailable()
{
    if (shaderSupport)
        return shaderSupport();
    // The display is tested first because SFML's query needs an OpenGL context, which on X11
    // cannot be made without a display.
    return platform::canOpenX11Display() && sf::Shader::isAvailable();
}

bool AssetTextShader::geometryShadersAvailable()
{
    if (geometrySupport)
        return geometrySupport();
    return platform::canOpenX11Display() && sf::Shader::isGeometryAvailable();
}

void AssetTextShader::setSupportForTesting(std::function<bool()> shaders, std::function<bool()> geometry)
{
    shaderSupport = std::move(shaders);
    geometrySupport = std::move(geometry);
}

void AssetTextShader::releaseCompiler()
{
    if (!compilerUsed)
        return;
    // Cleared here, so further calls return at once until load() builds a shader again.
    compilerUsed = false;
    // OpenGL 4.1's hint, in the context current on this thread (the one the
    // shaders were built in); a driver without it keeps its tables.
    using Release = void (*)();
    if (const auto release = reinterpret_cast<Release>(sf::Context::getFunction("glReleaseShaderCompiler")))
        release();
    platform::returnFreedMemory();
}

std::string AssetTextShader::findStage(const std::string& stage, const std::string& extension)
{
    // For fileName "blur" and extension "vert" this looks for "blur.vert".
    const std::string file = fileName + "." + extension;
    return findFirstFile("Shader", {file}, "findFile" + stage, "No file found for: '" + file + "'");
}

std::string AssetTextShader::findFileVertex() { return findStage("Vertex", "vert"); }
std::string AssetTextShader::findFileGeometry() { return findStage("Geometry", "geom"); }
std::string AssetTextShader::findFileFragment() { return findStage("Fragment", "frag"); }

void AssetTextShader::load()
{
    notify(onLoadBegin, nullptr);
    const std::string prefix = logPrefix("load");
    if (!validComposition(composition)) {
        AssetLog::debug(prefix + "No shader composition specified!");
        notify(onLoadFailed, nullptr);
        return;
    }

    struct Stage {
        bool used;
        const char* text;
        std::string (AssetTextShader::*find)();
        std::string* code;
        std::string (*builtIn)();
    };
    // This order (fragment, geometry, vertex) is also the order of the log lines and
    // notifications.
    const Stage stages[] = {
        {usesFragment(composition), "Fragment", &AssetTextShader::findFileFragment, &fragmentCode,
         &AssetProvider::getDefaultFragmentShader},
        {usesGeometry(composition), "Geometry", &AssetTextShader::findFileGeometry, &geometryCode,
         &AssetProvider::getDefaultGeometryShader},
        {usesVertex(composition), "Vertex", &AssetTextShader::findFileVertex, &vertexCode,
         &AssetProvider::getDefaultVertexShader},
    };
    // Each used stage sends one notification. onLoadFailed here means only that the built-in code
    // was taken; loading goes on, so a FragmentVertex asset with both files missing sends it twice
    // and can still compile and send onLoadSucceeded.
    for (const Stage& stage : stages) {
        if (!stage.used)
            continue;
        const std::string path = (this->*stage.find)();
        // A source that is not a regular file or is over the bound counts as
        // none: five 500 MB shaders of a mod once kept the start busy for
        // 20 s at 3.2 GB, and a FIFO hung it.
        std::string code;
        const bool read = !path.empty()
                          && DataFiles::read(path, code, DataFiles::shaderBytes, Log::ChannelAsset, Log::LevelWarning);
        if (read) {
            *stage.code = std::move(code);
            AssetLog::debug(prefix + stage.text + " code loading succeeded: '" + path + "'");
            notify(onLoadSucceeded, nullptr);
        } else {
            *stage.code = stage.builtIn();
            AssetLog::debug(prefix + stage.text + " code loading failed!");
            notify(onLoadFailed, nullptr);
        }
    }

    if (buildShader) {
        // Without support no new shader object is made, but the stage codes loaded above stay
        // available through their getters.
        if (!shadersAvailable()) {
            AssetLog::debug(prefix + "No shader support on current system!");
            notify(onLoadFailed, nullptr);
        } else if (usesGeometry(composition) && !geometryShadersAvailable()) {
            AssetLog::debug(prefix + "No geometry shader support on current system!");
            notify(onLoadFailed, nullptr);
        } else {
            shader = std::make_unique<sf::Shader>();
            // Set whatever the result of the compile below, since a failed one has used the
            // driver's compiler too.
            compilerUsed = true;
            const std::string builtInVertex = AssetProvider::getDefaultVertexShader();
            const std::string builtInFragment = AssetProvider::getDefaultFragmentShader();
            bool built = false;
            // SFML's geometry overload takes all three sources, so the stages a geometry
            // composition lacks are filled with built-in code. Without a geometry stage only the
            // asset's own sources are passed.
            switch (composition) {
            case Geometry: built = shader->loadFromMemory(builtInVertex, geometryCode, builtInFragment); break;
            case GeometryFragment: built = shader->loadFromMemory(builtInVertex, geometryCode, fragmentCode); break;
            case GeometryFragmentVertex:
                built = shader->loadFromMemory(vertexCode, geometryCode, fragmentCode);
                break;
            case GeometryVertex: built = shader->loadFromMemory(vertexCode, geometryCode, builtInFragment); break;
            case Fragment: built = shader->loadFromMemory(fragmentCode, sf::Shader::Fragment); break;
            case FragmentVertex: built = shader->loadFromMemory(vertexCode, fragmentCode); break;
            case Vertex: built = shader->loadFromMemory(vertexCode, sf::Shader::Vertex); break;
            default: break;
            }
            compiled = built;
            AssetLog::debug(prefix + (built ? "Shader compiling succeeded!" : "Shader compiling failed!"));
            notify(built ? onLoadSucceeded : onLoadFailed, nullptr);
        }
    }
    AssetLog::debug(prefix + "Loading done: '" + fileName + "'");
    notify(onLoadEnd, nullptr);
}

} // namespace CVAClient
