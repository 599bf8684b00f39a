#pragma once
// The text assets: fonts, lore texts and shaders. They read their files at
// once, also while the provider loads lazily, and always call the begin
// callback first.
//
// Fonts are sought in the kind folder "Font": a settings file fileName +
// ".ini" ("size"; section "alternativeWin32" with "file<n>"/"size<n>", the
// replacement fonts in the system's font folders) decides the folder, mods
// first. Lore is an .ini in the kind folder "Data" whose numbered sections
// are lore entries. A shader is built from up to three stage files
// fileName + ".frag", ".geom", ".vert" in the kind folder "Shader", with
// built-in code for each missing stage.

#include "client/asset/asset.h"

#include <cstddef>
#include <map>
#include <memory>

namespace sf {
class Font;
class Shader;
} // namespace sf

namespace CVAClient {

class AssetText : public Asset {
public:
    static constexpr std::int32_t assetType = Text;

    enum SubType : std::int32_t {
        SubTypeUnknown = 0,
        Font = 1,
        Lore = 2,
        Plain = 3,
        Shader = 4,
    };

    enum Format : std::uint32_t {
        FontFile = 0,
        LoreData = 1,
        PlainText = 2,
        ShaderCode = 3,
    };

    AssetText();

    std::string findFile() override;
    void load() override;
    // "otf", "ttf" / "eld", "ini" / "txt" / "frag", "geom", "vert"; empty for
    // any other format.
    virtual std::vector<std::string> getExtensions(std::uint32_t format) const;

    std::int32_t getSubType() const { return subType; }
    // "Unknown", "Font", "Lore", "Plain", "Shader"; "?" otherwise.
    static std::string subTypeToString(std::int32_t subType);
    // "FontFile", "LoreData", "PlainText", "ShaderCode"; "?" otherwise.
    static std::string formatToString(std::uint32_t format);

    std::vector<std::uint32_t> formats;
    std::int32_t subType = SubTypeUnknown;
};

class AssetTextFont : public AssetText {
public:
    static constexpr std::int32_t assetSubType = Font;

    struct Alternative {
        std::string file;
        std::int32_t size = 10;
    };
    class Meta {
    public:
        virtual ~Meta() = default;
        std::int32_t getSize() const { return size; }
        const std::vector<Alternative>& getAlternatives() const { return alternatives; }

        std::vector<Alternative> alternatives;
        std::int32_t size = 10;
    };

    AssetTextFont();
    ~AssetTextFont() override;

    // The font file: beside the settings file (mods first), else a
    // replacement from the system's font folders; "" when none is found.
    std::string findFile() override;
    void load() override;

    sf::Font* getFont() const { return font.get(); }
    Meta* getMeta() const { return meta.get(); }

    // The largest font file read: a font with every script of a language
    // family takes some tens of MB, the game's a few hundred KB. A larger
    // file (or a link to an endless device) is refused unread.
    static constexpr std::size_t maxFileBytes = std::size_t{64} << 20;

    // The font file's bytes, which the font reads from while it lives: kept
    // before it, so that they go after it.
    std::string fileBytes;
    std::unique_ptr<sf::Font> font;
    std::unique_ptr<Meta> meta; // read by the first findFile
};

class AssetTextLore : public AssetText {
public:
    static constexpr std::int32_t assetSubType = Lore;

    enum Trigger : std::int32_t {
        Unknown = 0,
        Auto = 1,
        Activate = 2,
    };

    struct Entry {
        std::uint32_t id = 0;
        std::string text;
        std::string title;
        std::int32_t trigger = Unknown;
        std::int32_t radius = 0;
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t z = 0;
    };

    AssetTextLore();

    // The lore file in the kind folder "Data" ("eld" before "ini"); "" when
    // there is none.
    std::string findFile() override;
    void load() override;

    // Reads the entries of a lore text into the map (the first entry of an
    // id stays) and gives how many it added. The sections that are no valid
    // entry are skipped.
    std::size_t readEntriesForTesting(const std::string& iniText);

    bool has(std::uint32_t id) const { return lores.count(id) != 0; }
    // A copy of the entry, or of the default entry (id 0, "?") for an
    // unknown id.
    Entry get(std::uint32_t id) const;
    // "Unknown", "Auto", "Activate"; "?" otherwise.
    static std::string triggerToString(std::int32_t trigger);

    std::map<std::uint32_t, Entry> lores;
    std::string foundExtension;
    Entry defaultEntry;
};

class AssetTextShader : public AssetText {
public:
    static constexpr std::int32_t assetSubType = Shader;

    enum Composition : std::int32_t {
        Unknown = 0,
        Geometry = 1,
        GeometryFragment = 2,
        GeometryFragmentVertex = 3,
        GeometryVertex = 4,
        Fragment = 5,
        FragmentVertex = 6,
        Vertex = 7,
    };

    AssetTextShader();
    ~AssetTextShader() override;

    // Not supported: a shader has no sub-path and several files.
    std::string getFilePath() const override;
    Asset* setFilePath(const std::string& value) override;
    std::string findFile() override;

    void load() override;

    // One stage's file, mods first; "" when there is none.
    std::string findFileVertex();
    std::string findFileGeometry();
    std::string findFileFragment();

    // A copy of a stage's code; throws std::logic_error when the composition
    // does not use the stage.
    std::string getVertexCode() const;
    std::string getGeometryCode() const;
    std::string getFragmentCode() const;

    std::int32_t getComposition() const { return composition; }
    // Stores the composition while it is still Unknown; later calls change
    // nothing.
    AssetTextShader* setComposition(std::int32_t value);
    AssetTextShader* setBuildShader(bool value);
    bool isBuildShader() const { return buildShader; }
    bool isCompiled() const { return compiled; }
    // The shader object (null when load made none); throws std::logic_error
    // "There is no sf::Shader!" while the build flag is off.
    sf::Shader* getShader() const;

    // "Unknown", "Geometry", ... "Vertex"; "?" otherwise.
    static std::string compositionToString(std::int32_t composition);
    // Whether the composition (1 ... 7) has the stage.
    static bool usesVertex(std::int32_t composition);
    static bool usesGeometry(std::int32_t composition);
    static bool usesFragment(std::int32_t composition);

    // What the graphics system supports: shaders at all, and geometry
    // shaders. Without an X display both are false (the graphics library
    // cannot even ask). A test may install its own answers (empty functions
    // restore the graphics library's).
    static bool shadersAvailable();
    static bool geometryShadersAvailable();
    static void setSupportForTesting(std::function<bool()> shaders, std::function<bool()> geometry);

    // Once the shaders are built: lets the graphics driver drop what its
    // compiler keeps between compilations (its tables of built-in functions,
    // several MB) and hands the freed memory back to the system. A shader
    // built later compiles as before; the driver makes its tables again.
    // Does nothing when no shader was built since the last release.
    static void releaseCompiler();

    bool buildShader = false;
    bool compiled = false;
    std::int32_t composition = Unknown;
    std::unique_ptr<sf::Shader> shader;
    std::string fragmentCode;
    std::string geometryCode;
    std::string vertexCode;

private:
    std::string findStage(const std::string& stage, const std::string& extension);
};

} // namespace CVAClient
