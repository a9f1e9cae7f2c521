#include "tools/pictool/PictoolCommands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "game/coloring/PictureReader.h"
#include "game/coloring/PictureWriter.h"
#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/Renderer.h"

namespace pictool {
namespace {

// More colours than this and the palette runs off a phone's screen.
constexpr int kPlayableColours = 24;

const char* const kUsage =
    "usage:\n"
    "  pictool build IN.svg OUTDIR --code CODE [--size PX] [--float] [--max-colours N]\n"
    "    (--max-colours merges the nearest colours until N are left; above 24 colours\n"
    "     build warns, as the palette no longer fits a player's screen)\n"
    "  pictool info FILE\n"
    "    (counts, every layer, the picture's size and its palette: number, #rrggbb, blocks)\n"
    "  pictool render FILE OUT.png [--size PX] [--base DI.png]\n"
    "    (without --base, the line art CODE_di.png beside FILE when there is one)\n";

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Reads "--name value" options after the positional arguments.
struct Options {
    std::vector<std::string> positional;
    std::string code;
    std::string base;
    int size = 0;
    int maxColours = 0;
    bool floatVertices = false;
};

Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size())
                throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--code") {
            o.code = value();
        } else if (a == "--base") {
            o.base = value();
        } else if (a == "--size") {
            o.size = std::stoi(value());
            if (o.size < 16 || o.size > 8192)
                throw std::invalid_argument("--size must be 16..8192");
        } else if (a == "--max-colours") {
            o.maxColours = std::stoi(value());
            if (o.maxColours < 1 || o.maxColours > 1000)
                throw std::invalid_argument("--max-colours must be 1..1000");
        } else if (a == "--float") {
            o.floatVertices = true;
        } else if (a.rfind("--", 0) == 0) {
            throw std::invalid_argument("unknown option " + a);
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

bool SafeCode(const std::string& code) {
    if (code.empty() || code.size() > 100)
        return false;
    for (char c : code) {
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    }
    return true;
}

int Build(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 2 || o.code.empty()) {
        err << kUsage;
        return 1;
    }
    if (!SafeCode(o.code)) {
        err << "pictool: the code may hold only letters, digits, '_' and '-'\n";
        return 1;
    }
    const auto started = std::chrono::steady_clock::now();
    SvgLoadOptions load;
    const SvgDocument doc = LoadSvg(o.positional[0], load);
    for (const std::string& w : doc.warnings)
        err << "warning: " << w << "\n";
    BuildOptions build;
    build.maxColours = o.maxColours;
    const BuiltPicture picture = BuildPicture(doc, build);
    if (picture.blocks.empty()) {
        err << "pictool: " << o.positional[0] << " has no filled shapes to colour\n";
        return 1;
    }
    if (picture.droppedSlivers > 0) {
        err << "warning: " << picture.droppedSlivers << " slivers under " << build.minRegionArea
            << " px² dropped\n";
    }
    const std::filesystem::path dir(o.positional[1]);
    std::filesystem::create_directories(dir);
    std::set<std::string> colours;
    for (const BuiltBlock& b : picture.blocks) {
        colours.insert(ColorKeyOf({static_cast<float>(b.color.r), static_cast<float>(b.color.g),
                                   static_cast<float>(b.color.b), 1.0f}));
    }
    if (static_cast<int>(colours.size()) > kPlayableColours) {
        err << "warning: " << colours.size() << " colours, more than the " << kPlayableColours
            << " a player can handle (the palette runs off the screen); --max-colours "
            << kPlayableColours << " merges the nearest\n";
    }
    PictureWriteOptions write;
    write.halfVertices = !o.floatVertices;
    WriteBytes(dir / (o.code + ".jvg"), PictureWriter::WriteFile(picture.full, write));
    WriteBytes(dir / (o.code + "_less.jvg"), PictureWriter::WriteFile(picture.less, write));
    RenderLineArt(doc, picture, 2048, build.outlineColor, (dir / (o.code + "_di.png")).string());
    RenderLineArt(doc, picture, 512, build.outlineColor, (dir / (o.code + "_line.png")).string());
    int vertices = 0;
    for (const auto& [name, layer] : picture.full.headsDict)
        vertices += static_cast<int>(layer.verticesV3.size());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "code: " << o.code << "\n"
        << "blocks: " << picture.blocks.size() << "\n"
        << "colours: " << colours.size() << "\n";
    if (picture.sourceColours != static_cast<int>(colours.size()))
        out << "merged colours: " << picture.sourceColours << " into " << colours.size() << "\n";
    out << "vertices: " << vertices << "\n"
        << "layers: " << picture.full.blocks.size() << "\n"
        << "seconds: " << seconds << "\n";
    return 0;
}

const char* KindName(const SvgHeadInfo& layer) {
    return layer.isBlock()        ? "block layer"
           : layer.isDecoration() ? "decoration layer"
           : layer.isLineNormal() ? "line layer"
                                  : "layer";
}

int Info(const Options& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 1) {
        err << kUsage;
        return 1;
    }
    const auto picture = PictureReader::ReadFile(ReadBytes(o.positional[0]));
    std::set<std::string> colours;
    for (const std::string& name : picture->blocks) {
        for (const PictureColor& c : picture->headsDict.at(name).blockColor)
            colours.insert(ColorKeyOf(c));
    }
    out << "layers: " << picture->heads.size() << "\n"
        << "blocks: " << picture->allBlockCount << "\n"
        << "colours: " << colours.size() << "\n";
    for (const std::string& name : picture->heads) {
        const SvgHeadInfo& layer = picture->headsDict.at(name);
        out << name << ": " << KindName(layer) << ", " << layer.allNum << " blocks, "
            << layer.decorationLineColor.size() << " decorations, " << layer.verticesV3.size()
            << " vertices, " << layer.indicesInt.size() << " indices\n";
    }
    out << "size: " << picture->svgSize.x << " x " << picture->svgSize.y << "\n";
    // The palette as the game numbers it: colours in the order their first block comes.
    std::map<std::string, std::size_t> numberOf;
    std::vector<std::pair<std::string, int>> palette;
    for (const std::string& name : picture->blocks) {
        for (const PictureColor& c : picture->headsDict.at(name).blockColor) {
            auto channel = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
            char hex[16];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", channel(c.r), channel(c.g),
                          channel(c.b));
            const auto [it, added] = numberOf.emplace(ColorKeyOf(c), palette.size());
            if (added)
                palette.emplace_back(hex, 0);
            palette[it->second].second++;
        }
    }
    for (std::size_t i = 0; i < palette.size(); ++i) {
        out << "palette " << i + 1 << ": " << palette[i].first << ", " << palette[i].second
            << (palette[i].second == 1 ? " block\n" : " blocks\n");
    }
    return 0;
}

// The line art that `build` writes beside a picture file: CODE_di.png for CODE.jvg and for
// its reduced CODE_less.jvg.
std::filesystem::path LineArtBeside(const std::filesystem::path& file) {
    std::string code = file.stem().string();
    const std::string less = "_less";
    if (code.size() > less.size() && code.ends_with(less))
        code.resize(code.size() - less.size());
    return file.parent_path() / (code + "_di.png");
}

int Render(const Options& o, std::ostream&, std::ostream& err) {
    if (o.positional.size() != 2) {
        err << kUsage;
        return 1;
    }
    const auto picture = PictureReader::ReadFile(ReadBytes(o.positional[0]));
    std::string base = o.base;
    if (base.empty()) {
        const std::filesystem::path beside = LineArtBeside(o.positional[0]);
        if (std::filesystem::exists(beside)) {
            base = beside.string();
        } else {
            err << "warning: no line art " << beside.string() << ", colours only\n";
        }
    }
    RenderPainted(*picture, o.size ? o.size : 1024, o.positional[1], base);
    return 0;
}

}  // namespace

int RunPictool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << kUsage;
        return 1;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kUsage;
        return 0;
    }
    try {
        const Options o = ParseOptions(args);
        if (args[0] == "build")
            return Build(o, out, err);
        if (args[0] == "info")
            return Info(o, out, err);
        if (args[0] == "render")
            return Render(o, out, err);
        err << "pictool: unknown command '" << args[0] << "'\n" << kUsage;
    } catch (const std::exception& e) {
        err << "pictool: " << e.what() << "\n";
    }
    return 1;
}

}  // namespace pictool
