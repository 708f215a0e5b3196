/*
 * Finds a console font and its palette in a pack, a WAD2 or a game directory, and falls back on
 * the project's own font, with a warning, when the search fails or ends without one of the two.
 * FindConsoleFont drives a Search, which opens candidates as FileSource and passes them to
 * ReadGameData; that picks the format by the first four bytes and lets a Reader follow the
 * directory to the parts. An Extent's offset is absolute in the source, while stored offsets count
 * from the enclosing pack or WAD2. Failures travel up as GameDataFailure, and FindConsoleFont
 * turns them into words.
 */
#include "GameData.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "FileLayer.h"

namespace kelvra {
namespace {

#ifdef _WIN32
constexpr char Separator = '\\';
#else
constexpr char Separator = '/';
#endif

// Both formats open with this much: four letters, then two integers of four bytes.
constexpr std::int64_t HeaderBytes = 12;
constexpr std::int64_t PackEntryBytes = 64;
// The offset and the length take the other 8 bytes of a pack's entry, at 56 and 60.
constexpr std::size_t PackNameBytes = 56;
constexpr std::int64_t WadEntryBytes = 32;
constexpr std::size_t WadNameBytes = 16;
// No pack the game reads holds more (Quake's own limit is 2,048); a
// directory of this many is 4 MiB.
constexpr std::int64_t MostPackEntries = 65536;
// A directory of this many lumps is 2 MiB. The cap bounds what a stored count can make ReadWad
// allocate.
constexpr std::int64_t MostWadLumps = 65536;
constexpr const char* WadName = "gfx.wad";
// Pack entries are compared with this byte for byte, case and slash included; for a loose file
// Joined swaps the slash for the system's separator.
constexpr const char* PaletteName = "gfx/palette.lmp";

// Goes from the highest byte down, so the result does not depend on the machine's own byte order:
// 0C 00 00 00 gives 12. The sum is built unsigned and cast last, so FF FF FF FF gives -1, which
// the callers' range checks refuse. The caller must have four bytes at `at`.
std::int32_t LittleInt(std::span<const std::byte> bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t index = 4; index-- > 0;) {
        value = value << 8 | std::to_integer<std::uint32_t>(bytes[at + index]);
    }
    return static_cast<std::int32_t>(value);
}

// A part of a source: where it starts and how long it is.
struct Extent {
    std::int64_t offset = 0;
    std::int64_t length = 0;
};

// Parses one source. It keeps references to both the source and the name, so the two must outlive
// it, and each failure it raises itself carries that name.
class Reader {
  public:
    Reader(ByteSource& source, const std::string& name) : source_(source), name_(name) {}

    [[noreturn]] void Fail(GameDataProblem problem) const { throw GameDataFailure(problem, name_); }

    // Fails with `outside` unless `within` holds `length` bytes at `offset`.
    void Require(Extent within, std::int64_t offset, std::int64_t length,
                 GameDataProblem outside) const {
        // The subtraction comes after the test of `offset`, so it cannot go below zero, and no sum
        // of two stored numbers is formed that could overflow. In 100 bytes, 4 bytes at 96 pass
        // and 5 fail; 0 bytes at 100 pass.
        if (offset < 0 || length < 0 || offset > within.length || length > within.length - offset) {
            Fail(outside);
        }
    }

    // `length` bytes at `offset` of `within`, which must hold them.
    std::vector<std::byte> Read(Extent within, std::int64_t offset, std::int64_t length,
                                GameDataProblem outside) {
        // Checked before the allocation, so a false length in a file fails here instead of asking
        // for that much memory.
        Require(within, offset, length, outside);
        std::vector<std::byte> bytes(static_cast<std::size_t>(length));
        // `offset` counts from the start of `within`, the source from its own start: offset 12 in
        // a WAD2 that begins at 1000 of a pack is read at 1012.
        source_.ReadAt(bytes, within.offset + offset);
        return bytes;
    }

    // A palette's 256 colours, from the start of `lump`'s `length` bytes.
    std::vector<unsigned char> Palette(Extent lump) {
        // A longer lump is accepted and its first 768 bytes used. The Read below measures against
        // the lump alone, so the caller must already have shown that the lump lies inside its
        // file.
        if (lump.length < static_cast<std::int64_t>(PaletteBytes)) {
            Fail(GameDataProblem::ShortPalette);
        }
        const std::vector<std::byte> read =
            Read(lump, 0, static_cast<std::int64_t>(PaletteBytes), GameDataProblem::EntryOutside);
        std::vector<unsigned char> colours(read.size());
        std::memcpy(colours.data(), read.data(), read.size());
        return colours;
    }

    // The pack's entries by name, every name checked for its end.
    std::optional<Extent> FindInPack(Extent pack, std::span<const std::byte> directory,
                                     std::string_view wanted) const {
        // The loop goes on after a match on purpose: a later entry with an unended name or data
        // outside the pack still fails the whole pack. The directory's size must be a multiple of
        // 64, which ReadPack ensures, or the last entry would be read past the end.
        std::optional<Extent> found;
        for (std::size_t at = 0; at < directory.size(); at += PackEntryBytes) {
            const auto* name = reinterpret_cast<const char*>(directory.data() + at);
            // The field need not hold a zero, so the search for one is bounded. The longest name
            // accepted has 55 bytes; 56 without a zero is a failure.
            const std::size_t length = strnlen(name, PackNameBytes);
            if (length == PackNameBytes) {
                Fail(GameDataProblem::UnendedName);
            }
            const Extent entry{LittleInt(directory, at + PackNameBytes),
                               LittleInt(directory, at + PackNameBytes + 4)};
            Require(pack, entry.offset, entry.length, GameDataProblem::EntryOutside);
            // The game takes the first entry of a name.
            if (!found && std::string_view(name, length) == wanted) {
                // Turned from a position in the pack into one in the source, as Read and ReadWad
                // expect.
                found = Extent{pack.offset + entry.offset, entry.length};
            }
        }
        return found;
    }

    // Expects the caller to have matched "PACK" already. Finding neither file is no failure:
    // `parts` is left as it was, and the caller decides what a missing part means.
    void ReadPack(Extent pack, GameDataParts& parts) {
        const std::vector<std::byte> header =
            Read(pack, 0, HeaderBytes, GameDataProblem::Truncated);
        const std::int64_t offset = LittleInt(header, 4);
        const std::int64_t length = LittleInt(header, 8);
        // The length is in bytes, not entries: 128 means two entries, 100 is refused. An empty
        // directory passes.
        if (length < 0 || length % PackEntryBytes != 0 ||
            length / PackEntryBytes > MostPackEntries) {
            Fail(GameDataProblem::BadCount);
        }
        const std::vector<std::byte> directory =
            Read(pack, offset, length, GameDataProblem::DirectoryOutside);
        const std::optional<Extent> wad = FindInPack(pack, directory, WadName);
        const std::optional<Extent> palette = FindInPack(pack, directory, PaletteName);
        if (wad) {
            ReadWad(*wad, parts);
        }
        // Runs after ReadWad and assigns without asking, so gfx/palette.lmp replaces a palette
        // that the WAD2's own lump supplied. Swapping the two steps would keep that result too,
        // since ReadWad fills a palette only when it is empty.
        if (palette) {
            parts.palette = Palette(*palette);
        }
    }

    // Serves a WAD2 alone and one inside a pack. The four letters are tested here again because a
    // pack's entry called gfx.wad arrives without having passed ReadGameData's test.
    void ReadWad(Extent wad, GameDataParts& parts) {
        const std::vector<std::byte> header = Read(wad, 0, HeaderBytes, GameDataProblem::Truncated);
        if (std::memcmp(header.data(), "WAD2", 4) != 0) {
            Fail(GameDataProblem::NotGameData);
        }
        const std::int64_t count = LittleInt(header, 4);
        const std::int64_t offset = LittleInt(header, 8);
        if (count < 0 || count > MostWadLumps) {
            Fail(GameDataProblem::BadCount);
        }
        const std::vector<std::byte> directory =
            Read(wad, offset, count * WadEntryBytes, GameDataProblem::DirectoryOutside);
        for (std::size_t at = 0; at < directory.size(); at += WadEntryBytes) {
            // The game compares names in lower case, up to 16 letters.
            std::string name(reinterpret_cast<const char*>(directory.data() + at + 16),
                             WadNameBytes);
            // Cuts the name at its first zero. Unlike in a pack, a name that fills all 16 bytes is
            // accepted, as the string supplies the end.
            name.resize(strnlen(name.c_str(), WadNameBytes));
            std::transform(name.begin(), name.end(), name.begin(), [](char letter) {
                return letter >= 'A' && letter <= 'Z' ? char(letter - 'A' + 'a') : letter;
            });
            // The first lump of each name wins, since a part already filled is not taken again.
            // Lumps that are not wanted are skipped before their offset, length or compression is
            // looked at, so damage in them does not matter.
            const bool glyphs = name == "conchars" && parts.glyphs.empty();
            const bool palette = name == "palette" && parts.palette.empty();
            if (!glyphs && !palette) {
                continue;
            }
            const Extent lump{LittleInt(directory, at), LittleInt(directory, at + 4)};
            const auto compression = std::to_integer<int>(directory[at + 13]);
            if (compression != 0) {
                Fail(GameDataProblem::Compressed);
            }
            if (glyphs) {
                // Tested before the size, so a lump that is both misplaced and of the wrong size
                // is reported as lying outside.
                Require(wad, lump.offset, lump.length, GameDataProblem::EntryOutside);
                // Exactly 128 × 128 = 16,384 bytes, one per pixel; PixelOf indexes the result
                // without checking.
                if (lump.length != static_cast<std::int64_t>(FontPixels)) {
                    Fail(GameDataProblem::WrongSize);
                }
                const std::vector<std::byte> read =
                    Read(wad, lump.offset, lump.length, GameDataProblem::EntryOutside);
                parts.glyphs.resize(read.size());
                std::memcpy(parts.glyphs.data(), read.data(), read.size());
            } else {
                // Palette sees the lump only as an extent of its own, so this is where the lump is
                // held to the bounds of the WAD2.
                Require(wad, lump.offset, lump.length, GameDataProblem::EntryOutside);
                parts.palette = Palette({wad.offset + lump.offset, lump.length});
            }
        }
    }

  private:
    ByteSource& source_;
    const std::string& name_;
};

// A file of the system's, read through the core's file layer.
class FileSource : public ByteSource {
  public:
    // `file_` is declared before `name_` and so is built first; Opened is therefore given the
    // parameter, not the member. The name is kept by reference and must outlive the source.
    FileSource(const std::string& path, const std::string& name)
        : file_(Opened(path, name)), name_(name) {
        try {
            // The size is taken once, at opening, and the Reader's checks rest on it. If the file
            // shrinks later, the failed read comes out of ReadAt as Unreadable.
            size_ = file_->Status().length;
        } catch (const IoFailure&) {
            throw GameDataFailure(GameDataProblem::Unreadable, name_);
        }
    }
    std::int64_t Size() const override { return size_; }
    void ReadAt(std::span<std::byte> into, std::int64_t offset) override {
        try {
            file_->ReadExactlyAt(into, offset);
        } catch (const IoFailure&) {
            throw GameDataFailure(GameDataProblem::Unreadable, name_);
        }
    }

  private:
    // Turns the file layer's IoFailure into GameDataFailure, the type FindConsoleFont catches.
    static std::unique_ptr<CheckedFile> Opened(const std::string& path, const std::string& name) {
        try {
            return std::make_unique<CheckedFile>(OperatingSystemCalls(), path.c_str(),
                                                 Access::ReadOnly);
        } catch (const IoFailure&) {
            throw GameDataFailure(GameDataProblem::Unreadable, name);
        }
    }

    std::unique_ptr<CheckedFile> file_;
    const std::string& name_;
    std::int64_t size_ = 0;
};

// What a path names now, if anything.
std::optional<FileStatus> StatusOf(const std::string& path) {
    FileStatus status;
    if (!OperatingSystemCalls().StatusOfPath(path.c_str(), status)) {
        return std::nullopt;
    }
    return status;
}

// An empty directory gives a relative path with no leading separator. A slash at the directory's
// end is accepted on Windows as well, and the directory's own slashes are kept as they are.
std::string Joined(const std::string& directory, std::string_view name) {
    std::string path = directory;
    if (!path.empty() && path.back() != '/' && path.back() != Separator) {
        path += Separator;
    }
    for (const char letter : name) {
        path += letter == '/' ? Separator : letter;
    }
    return path;
}

// The parts `path` holds (a pack, or a WAD2 alone), read whole as `path`
// says.
GameDataParts ReadGameDataFile(const std::string& path) {
    FileSource source(path, path);
    return ReadGameData(source, path);
}

// Where each part came from, as the search found them.
struct Search {
    GameDataParts parts;
    std::string glyphsFrom;

    bool Done() const { return !parts.glyphs.empty() && !parts.palette.empty(); }

    // Glyphs and palette are taken separately and the first of each stays, so they may come from
    // different files. `glyphsFrom` changes only together with the glyphs.
    void Take(GameDataParts found, const std::string& from) {
        if (parts.glyphs.empty() && !found.glyphs.empty()) {
            parts.glyphs = std::move(found.glyphs);
            glyphsFrom = from;
        }
        if (parts.palette.empty() && !found.palette.empty()) {
            parts.palette = std::move(found.palette);
        }
    }

    // One directory as the game searches it: its packs, last first, then
    // its loose files.
    void Directory(const std::string& directory) {
        std::vector<std::string> packs;
        // Stops at the first number that is missing or not a regular file: with pak0, pak1 and
        // pak3, the last is not looked at.
        for (int number = 0;; ++number) {
            const std::string pack = Joined(directory, "pak" + std::to_string(number) + ".pak");
            const auto status = StatusOf(pack);
            if (!status || !status->regular) {
                break;
            }
            packs.push_back(pack);
        }
        // Highest number first, so pak1.pak wins over pak0.pak. A damaged pack throws and ends the
        // whole search, but packs below the point where both parts are known are not opened.
        for (auto pack = packs.rbegin(); pack != packs.rend() && !Done(); ++pack) {
            Take(ReadGameDataFile(*pack), *pack);
        }
        const std::string wad = Joined(directory, WadName);
        if (!Done() && parts.glyphs.empty() && StatusOf(wad)) {
            GameDataParts found = ReadGameDataFile(wad);
            // The game takes its palette from gfx/palette.lmp alone.
            found.palette.clear();
            // A pack without the font just lets the search go on; a loose gfx.wad without it ends
            // the search.
            if (found.glyphs.empty()) {
                throw GameDataFailure(GameDataProblem::NoFont, wad);
            }
            Take(std::move(found), wad);
        }
        const std::string palette = Joined(directory, PaletteName);
        if (!Done() && parts.palette.empty() && StatusOf(palette)) {
            // The loose palette is bare colours with no letters in front, so it goes straight to
            // the Reader; ReadGameData would refuse it.
            FileSource source(palette, palette);
            Reader reader(source, palette);
            Take({{}, reader.Palette({0, source.Size()})}, palette);
        }
    }
};

// Ends both of FindConsoleFont's warnings and brings their full stop.
constexpr std::string_view OwnFontWords = "a imagem usa a fonte do próprio Kelvra Admin.";

}  // namespace

std::string GameDataProblemWords(GameDataProblem problem) {
    switch (problem) {
        case GameDataProblem::Unreadable:
            return "não pôde ser lido";
        case GameDataProblem::NotGameData:
            return "não é um pak nem um WAD2";
        case GameDataProblem::Truncated:
            return "está truncado";
        case GameDataProblem::DirectoryOutside:
            return "o seu diretório de arquivos fica fora do arquivo";
        case GameDataProblem::BadCount:
            return "diz ter um número impossível de entradas";
        case GameDataProblem::EntryOutside:
            return "uma entrada fica fora do arquivo";
        case GameDataProblem::UnendedName:
            return "um nome de entrada não termina";
        case GameDataProblem::WrongSize:
            return "a fonte (conchars) não tem 128 × 128 pontos";
        case GameDataProblem::Compressed:
            return "a fonte ou a paleta está comprimida, o que o jogo não lê";
        case GameDataProblem::ShortPalette:
            return "a paleta tem menos de 256 cores";
        case GameDataProblem::NoFont:
            return "não tem a fonte do console (conchars em gfx.wad)";
        case GameDataProblem::NoPalette:
            return "não tem a paleta (gfx/palette.lmp)";
    }
    // Reached by a value that is none of the enumerators; with no default above, compilers can
    // still warn of an enumerator left out.
    return "não serve";
}

// The base class is built before the members, so `file` is still whole when the message is joined
// and is moved from only afterwards.
GameDataFailure::GameDataFailure(GameDataProblem problem, std::string file)
    : std::runtime_error(file + ": " + GameDataProblemWords(problem)),
      problem_(problem),
      file_(std::move(file)) {}

// Checks no bounds: the offset and the size must lie inside the memory, as Reader::Read
// establishes first.
void MemorySource::ReadAt(std::span<std::byte> into, std::int64_t offset) {
    // Empty memory may have no address.
    if (into.empty()) {
        return;
    }
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
}

// Both parts must be filled. The palette is read up to byte 767, for colour 255, without a check.
ConsoleFont FontOf(const GameDataParts& parts) {
    ConsoleFont font;
    font.pixels = parts.glyphs;
    for (std::size_t colour = 0; colour < 256; ++colour) {
        font.palette[colour] = {parts.palette[colour * 3], parts.palette[colour * 3 + 1],
                                parts.palette[colour * 3 + 2]};
    }
    return font;
}

GameDataParts ReadGameData(ByteSource& source, const std::string& name) {
    Reader reader(source, name);
    const Extent whole{0, source.Size()};
    // A source shorter than four bytes yields what it has, even nothing, and then fails as
    // Truncated below.
    const std::vector<std::byte> magic =
        reader.Read(whole, 0, std::min<std::int64_t>(4, whole.length), GameDataProblem::Truncated);
    GameDataParts parts;
    if (magic.size() == 4 && std::memcmp(magic.data(), "PACK", 4) == 0) {
        reader.ReadPack(whole, parts);
    } else if (magic.size() == 4 && std::memcmp(magic.data(), "WAD2", 4) == 0) {
        reader.ReadWad(whole, parts);
    } else {
        reader.Fail(magic.size() < 4 ? GameDataProblem::Truncated : GameDataProblem::NotGameData);
    }
    return parts;
}

FoundFont FindConsoleFont(const std::string& gameDirectory, const std::string& gameData) {
    FoundFont found;
    Search search;
    try {
        if (!gameData.empty()) {
            const auto status = StatusOf(gameData);
            // A regular file must supply both parts by itself. Any other path, even one that names
            // nothing, is searched as a directory and may end in the "not found" warning.
            if (status && status->regular) {
                search.Take(ReadGameDataFile(gameData), gameData);
                if (search.parts.glyphs.empty()) {
                    throw GameDataFailure(GameDataProblem::NoFont, gameData);
                }
                if (search.parts.palette.empty()) {
                    throw GameDataFailure(GameDataProblem::NoPalette, gameData);
                }
            } else {
                search.Directory(gameData);
            }
        } else {
            search.Directory(gameDirectory);
            // ../id1 fills only what is still lacking, so a mod's own glyphs can be joined with
            // the palette from there.
            if (!search.Done()) {
                search.Directory(Joined(gameDirectory, "../id1"));
            }
        }
    } catch (const GameDataFailure& failure) {
        // Whatever the search had already gathered is dropped: the project's glyphs go with their
        // own palette.
        found.font = OwnConsoleFont();
        found.warnings.push_back("Os dados do jogo em " + failure.file() + " não servem (" +
                                 GameDataProblemWords(failure.problem()) +
                                 "): " + std::string(OwnFontWords));
        return found;
    }
    // The search ended without a failure but short of a part. When both are missing, the warning
    // speaks of the font.
    if (!search.Done()) {
        found.font = OwnConsoleFont();
        std::string where = gameData.empty()
                                ? gameDirectory + " e em " + Joined(gameDirectory, "../id1")
                                : gameData;
        found.warnings.push_back(std::string(search.parts.glyphs.empty()
                                                 ? "A fonte do console do jogo (conchars em "
                                                   "gfx.wad)"
                                                 : "A paleta do jogo (gfx/palette.lmp)") +
                                 " não foi encontrada em " + where +
                                 ", nos pak*.pak nem fora deles: " + std::string(OwnFontWords));
        return found;
    }
    found.font = FontOf(search.parts);
    found.glyphsFrom = search.glyphsFrom;
    return found;
}

}  // namespace kelvra
