/*
 * Runs the build, info and render commands and turns failures into a message and an exit code.
 * RunPictool parses the arguments into one Options value for the chosen command, and an exception
 * thrown on the way ends there as a message on the error stream and code 1. A build goes through
 * SourceOptionsOf and BuildSource, warns about the result, writes two picture files and two line
 * art images through StagedFiles, and prints its counts last. Info and render start from a picture
 * file on disk; render finds its line art by the name build gives it.
 */
#include "tools/pictool/PictoolCommands.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include <unistd.h>

#include "game/coloring/PictureReader.h"
#include "game/coloring/PictureWriter.h"
#include "tools/pictool/PictureBuilder.h"
#include "tools/pictool/Renderer.h"
#include "tools/pictool/SourceBuild.h"

namespace pictool {
namespace {

// More colours than this and the palette runs off a phone's screen.
constexpr int kPlayableColours = 24;

// Goes to the output stream for help and to the error stream for wrong usage. The text repeats
// limits set in the code, such as the 24 of kPlayableColours, so the two must be changed together.
const char* const kUsage =
    "usage:\n"
    "  pictool build IN OUTDIR --code CODE [--size PX] [--float] [--max-colours N]\n"
    "                [--mode fills|lineart|photo] [--colours REF] [--min-region PX2]\n"
    "                [--gap PX] [--min-facet PX2] [--max-regions N]\n"
    "    IN is an SVG of filled shapes (each visible part of a shape is a block), line art\n"
    "    (an SVG of strokes and near-black fills, or a PNG / JPEG of dark lines on white: the\n"
    "    areas between the lines are the blocks) or a colour PNG / JPEG (cut into flat\n"
    "    facets); --mode overrides the guess. --size is the picture's long side (1024).\n"
    "    (--max-colours merges the nearest colours until N are left; above 24 colours\n"
    "     build warns, as the palette no longer fits a player's screen)\n"
    "    line art: --colours REF takes each area's colour from a coloured version of the\n"
    "      drawing in the same frame (PNG, JPEG or SVG, stretched over the page), else\n"
    "      neighbours get different colours of a built-in palette; at most --max-colours\n"
    "      (12); areas under --min-region picture px² (256)\n"
    "      or thinner than 6 px are specks, given to their neighbours; gaps in lines up to\n"
    "      --gap raster pixels (2, at 2048 px on the long side) are closed\n"
    "    photo: --max-colours colours (12) by k-means in CIELAB; facets under --min-facet\n"
    "      picture px² (400) merge into their most similar neighbour, and the smallest while\n"
    "      there are more than --max-regions (300)\n"
    "  pictool info FILE\n"
    "    (counts, every layer, the picture's size and its palette: number, #rrggbb, blocks)\n"
    "  pictool render FILE OUT.png [--size PX] [--base DI.png]\n"
    "    (without --base, the line art CODE_di.png beside FILE when there is one)\n";

// The stream buffer iterators copy the raw bytes, white space included, so binary data comes
// through unchanged. An empty file gives an empty vector.
std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failed open is not tested separately: it leaves the stream in a failed state, write then does
// nothing, and the check below throws for both cases.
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
    // In the numeric fields 0 means the option was not given, which works because the parser
    // refuses 0 for them. An empty string means the same for the texts.
    int size = 0;
    int maxColours = 0;
    bool floatVertices = false;
    std::string mode;
    std::string colours;
    double minRegion = 0;
    // Here 0 is a valid value (close no gaps), so -1 stands for not given.
    int gap = -1;
    double minFacet = 0;
    int maxRegions = 0;
};

// Starts at 1 because args[0] is the command. Options and positional arguments may be mixed in any
// order, a repeated option keeps its last value, and options are accepted without regard to the
// command.
Options ParseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not see it again as an
        // option or a positional. The reference a stays bound to the option's own name, which
        // keeps it right for messages after the step.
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
        } else if (a == "--mode") {
            o.mode = value();
            if (o.mode != "fills" && o.mode != "lineart" && o.mode != "photo")
                throw std::invalid_argument("--mode must be fills, lineart or photo");
        } else if (a == "--colours") {
            o.colours = value();
        } else if (a == "--min-region" || a == "--min-facet") {
            const double v = std::stod(value());
            // Written as a negated range test so that a NaN, which stod accepts as text and which
            // fails both comparisons, is refused too.
            if (!(v >= 1 && v <= 1e6))
                throw std::invalid_argument(a + " must be 1..1000000");
            (a == "--min-region" ? o.minRegion : o.minFacet) = v;
        } else if (a == "--gap") {
            o.gap = std::stoi(value());
            if (o.gap < 0 || o.gap > 64)
                throw std::invalid_argument("--gap must be 0..64");
        } else if (a == "--max-regions") {
            o.maxRegions = std::stoi(value());
            if (o.maxRegions < 1 || o.maxRegions > 100000)
                throw std::invalid_argument("--max-regions must be 1..100000");
        } else if (a == "--float") {
            // The one option here that takes no value.
            o.floatVertices = true;
        } else if (a.rfind("--", 0) == 0) {
            throw std::invalid_argument("unknown option " + a);
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

// The code becomes the start of four file names in the output directory, so path separators, dots
// and spaces are refused.
bool SafeCode(const std::string& code) {
    if (code.empty() || code.size() > 100)
        return false;
    for (char c : code) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 127, hence the cast.
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'))
            return false;
    }
    return true;
}

// The files of one build are written under temporary names and renamed into place only when
// all are written, so a failed build leaves what was there before.
class StagedFiles {
public:
    explicit StagedFiles(std::filesystem::path dir) : m_dir(std::move(dir)) {}
    // Removes whatever was staged but not committed, as when an exception unwinds through Build.
    // The error code overload keeps a missing file from throwing out of the destructor.
    ~StagedFiles() {
        std::error_code ec;
        for (const auto& [staged, final] : m_files)
            std::filesystem::remove(staged, ec);
    }
    // Returns the path the caller must write to. The pair is recorded before the file exists, so a
    // half-written file is cleaned up too. With process id 4242, "A1.jvg" is staged as
    // ".A1.jvg.4242.tmp"; it lies in the target directory, so the later rename stays within one
    // directory.
    std::string Stage(const std::string& name) {
        const std::filesystem::path staged =
            m_dir / ("." + name + "." + std::to_string(getpid()) + ".tmp");
        m_files.emplace_back(staged, m_dir / name);
        return staged.string();
    }
    // Call this only after every staged file has been written. Clearing the list afterwards leaves
    // the destructor nothing to remove.
    void Commit() {
        for (const auto& [staged, final] : m_files)
            std::filesystem::rename(staged, final);
        m_files.clear();
    }

private:
    std::filesystem::path m_dir;
    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> m_files;
};

// Copies over just the options that were given, so the defaults in RasterBuildOptions hold for the
// rest.
SourceBuildOptions SourceOptionsOf(const Options& o) {
    SourceBuildOptions s;
    s.mode = o.mode;
    s.size = o.size;
    // Passed on even when 0, because MergeColours takes a limit below 1 as no limit. The raster
    // limit is set only when non-zero, so that its own default is not overwritten.
    s.build.maxColours = o.maxColours;
    RasterBuildOptions& r = s.raster;
    if (o.maxColours)
        r.maxColours = o.maxColours;
    if (o.minRegion > 0)
        r.minRegionArea = o.minRegion;
    if (o.gap >= 0)
        r.gap = o.gap;
    if (o.minFacet > 0)
        r.minFacetArea = o.minFacet;
    if (o.maxRegions > 0)
        r.maxRegions = o.maxRegions;
    r.reference = o.colours;
    return s;
}

// Returns 1 for wrong usage, a bad code or a picture without blocks, all before the output
// directory is touched. Warnings do not change the exit code.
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
    const std::string& input = o.positional[0];
    const SourceBuildOptions options = SourceOptionsOf(o);
    const BuildOptions& build = options.build;
    const RasterBuildOptions& rasterOptions = options.raster;
    const SourceBuild built = BuildSource(input, options);
    for (const std::string& w : built.warnings)
        err << "warning: " << w << "\n";
    const SourceKind kind = built.kind;
    const std::optional<RasterPicture>& raster = built.raster;
    // Without a raster picture there are no areas between lines to colour, so the reference was
    // not used; the build goes on and says so.
    if (!o.colours.empty() && !raster)
        err << "warning: --colours is for line art; " << input << " is built as "
            << SourceKindName(kind) << "\n";
    const BuiltPicture& picture = built.Picture();
    if (picture.blocks.empty()) {
        err << "pictool: " << input << " has no filled shapes to colour\n";
        return 1;
    }
    if (picture.droppedSlivers > 0) {
        err << "warning: " << picture.droppedSlivers << " slivers under " << build.minRegionArea
            << " px² dropped\n";
    }
    if (raster && raster->droppedSpecks > 0) {
        err << "warning: " << raster->droppedSpecks << " specks under "
            << rasterOptions.minRegionArea << " px² or thinner than "
            << rasterOptions.minRegionWidth << " px given to their neighbours\n";
    }
    // For line art maxRegions is only the threshold of this warning. Colour images are left out
    // because there the same number is a budget that facets are merged down to.
    if (raster && kind != SourceKind::ColourImage &&
        static_cast<int>(picture.blocks.size()) > rasterOptions.maxRegions) {
        err << "warning: " << picture.blocks.size() << " regions, more than the "
            << rasterOptions.maxRegions
            << " that suit a phone-sized picture; --min-region makes fewer\n";
    }
    // Counts distinct colours after any merging, with the same key that Info uses. Four blocks
    // coloured red, blue, red and green count as 3.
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
    const std::filesystem::path dir(o.positional[1]);
    std::filesystem::create_directories(dir);
    PictureWriteOptions write;
    // Half floats are the default for vertices; --float turns them off.
    write.halfVertices = !o.floatVertices;
    const auto writing = std::chrono::steady_clock::now();
    // Declared before the first write, so an exception from any of the writes below destroys it
    // and removes the temporary files.
    StagedFiles files(dir);
    WriteBytes(files.Stage(o.code + ".jvg"), PictureWriter::WriteFile(picture.full, write));
    WriteBytes(files.Stage(o.code + "_less.jvg"), PictureWriter::WriteFile(picture.less, write));
    // The suffix "_di.png" is the one LineArtBeside looks for, so a change here needs the same
    // change there.
    for (const auto& [suffix, side] : {std::pair{"_di.png", 2048}, std::pair{"_line.png", 512}}) {
        built.WriteLineArt(side, files.Stage(o.code + suffix));
    }
    // From here on the new files carry their final names; what follows only reports.
    files.Commit();
    int vertices = 0;
    for (const auto& [name, layer] : picture.full.headsDict)
        vertices += static_cast<int>(layer.verticesV3.size());
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    out << "code: " << o.code << "\n";
    if (raster)
        out << "source: " << SourceKindName(kind) << "\n";
    out << "blocks: " << picture.blocks.size() << "\n"
        << "colours: " << colours.size() << "\n";
    // sourceColours was counted before merging, so the line appears only when the number changed,
    // for example "merged colours: 30 into 24".
    if (picture.sourceColours != static_cast<int>(colours.size()))
        out << "merged colours: " << picture.sourceColours << " into " << colours.size() << "\n";
    if (raster && raster->mergedFacets > 0)
        out << "merged facets: " << raster->mergedFacets << "\n";
    out << "vertices: " << vertices << "\n"
        << "layers: " << picture.full.blocks.size() << "\n"
        << "seconds: " << seconds << "\n";
    if (raster) {
        out << "stages:";
        for (const auto& [stage, s] : raster->seconds)
            out << " " << stage << " " << s;
        // Covers everything since `writing` was taken: both picture files, the line art and the
        // renames.
        out << " write "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - writing).count()
            << "\n";
    }
    return 0;
}

// The tests run in this order and the first that holds names the layer, so a layer that passes
// none is plainly "layer".
const char* KindName(const SvgHeadInfo& layer) {
    return layer.isBlock()        ? "block layer"
           : layer.isDecoration() ? "decoration layer"
           : layer.isLineNormal() ? "line layer"
                                  : "layer";
}

// Colours come from the layers named in `blocks`, while the listing goes over `heads`, which also
// holds layers without blocks, such as the line layer of a built picture.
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
    // Each entry is a colour's hex text and its number of blocks; the position in the list, plus
    // 1, is the number printed.
    std::vector<std::pair<std::string, int>> palette;
    for (const std::string& name : picture->blocks) {
        for (const PictureColor& c : picture->headsDict.at(name).blockColor) {
            // Rounds to the nearest of 256 steps: 0.5 gives 127.5, which rounds to 128 and prints
            // as 80.
            auto channel = [](float v) { return static_cast<unsigned>(std::lround(v * 255.0f)); };
            char hex[16];
            std::snprintf(hex, sizeof hex, "#%02x%02x%02x", channel(c.r), channel(c.g),
                          channel(c.b));
            // palette.size() is the index the colour will get if it is new; for a known key
            // emplace changes nothing and returns the old entry. Blocks red, blue, red give red
            // index 0 with 2 blocks and blue index 1 with 1 block.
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
    // The strict size test keeps a file called just "_less.jvg" from ending up with an empty code.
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
    // The search beside the file happens only without --base. When it finds nothing, base stays
    // empty and the picture is still rendered, with a warning.
    if (base.empty()) {
        const std::filesystem::path beside = LineArtBeside(o.positional[0]);
        if (std::filesystem::exists(beside)) {
            base = beside.string();
        } else {
            err << "warning: no line art " << beside.string() << ", colours only\n";
        }
    }
    // A size of 0 means --size was not given, since the parser refuses anything under 16.
    RenderPainted(*picture, o.size ? o.size : 1024, o.positional[1], base);
    return 0;
}

}  // namespace

// Options are parsed before the command name is checked, so a bad option is reported even when the
// command is unknown too.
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
    // Reached after an unknown command and after a caught exception; the commands return their own
    // codes above.
    return 1;
}

}  // namespace pictool
