// The game's console font and palette, read from the server's own data: a
// pack ("PACK": the directory's offset and length, then entries of a
// 56-byte name, an offset and a length) holding "gfx.wad" and
// "gfx/palette.lmp", a WAD2 ("WAD2": the lump count, the directory's
// offset, then 32-byte entries ending in a 16-byte name) holding the lump
// "conchars", or a directory holding either. Only the directories and the
// two lumps are read, never a whole pack (18 MB or more).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "ConsoleFont.h"

namespace kelvra {

// What is wrong with a file of game data.
enum class GameDataProblem {
    Unreadable,        // the system refused a read
    NotGameData,       // neither a pack nor a WAD2
    Truncated,         // shorter than its header or than what it says
    DirectoryOutside,  // its directory lies beyond the file's end
    BadCount,          // a negative or impossible number of entries
    EntryOutside,      // an entry's data lies beyond the file's end
    UnendedName,       // a name that fills its field without an end
    WrongSize,         // a console font of another size than 128 × 128
    Compressed,        // a lump stored compressed, which the game never reads
    ShortPalette,      // fewer than 256 colours
    NoFont,            // a pack or WAD2 without the console font
    NoPalette,         // one without the palette
};

// The words for a problem, in Portuguese, without a full stop: "não é um
// pak nem um WAD2".
std::string GameDataProblemWords(GameDataProblem problem);

class GameDataFailure : public std::runtime_error {
  public:
    GameDataFailure(GameDataProblem problem, std::string file);
    GameDataProblem problem() const noexcept { return problem_; }
    const std::string& file() const noexcept { return file_; }

  private:
    GameDataProblem problem_;
    std::string file_;
};

// Bytes read at an offset: a file, or memory for the tests and the fuzzer.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    virtual std::int64_t Size() const = 0;
    // Fills `into` from `offset`, which with its size lies inside Size();
    // throws GameDataFailure when the system refuses.
    virtual void ReadAt(std::span<std::byte> into, std::int64_t offset) = 0;
};

class MemorySource : public ByteSource {
  public:
    explicit MemorySource(std::span<const std::byte> bytes) : bytes_(bytes) {}
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }
    void ReadAt(std::span<std::byte> into, std::int64_t offset) override;

  private:
    std::span<const std::byte> bytes_;
};

// The font's glyphs (128 × 128 palette indices) and the palette, as far as
// one file holds them: a pack may hold both, a WAD2 the glyphs (and its own
// lump "palette"). Throws GameDataFailure naming `name`.
struct GameDataParts {
    std::vector<unsigned char> glyphs;
    std::vector<unsigned char> palette;
};
GameDataParts ReadGameData(ByteSource& source, const std::string& name);

// The font made of the glyphs and the palette of `parts`, both read.
ConsoleFont FontOf(const GameDataParts& parts);

// The game's font as found for a game directory.
struct FoundFont {
    ConsoleFont font;
    // The pack or WAD2 the glyphs came from; empty for the project's own.
    std::string glyphsFrom;
    // Why the project's own font is drawn with, in Portuguese, with a full
    // stop: each file found unfit, or where the game's was looked for.
    std::vector<std::string> warnings;
};

// The font from `gameData` (a pack, a WAD2, or a directory holding them)
// when one is given, otherwise looked for as the game looks for its data
// from `gameDirectory`: that directory, then "../id1", each directory's
// packs last to first (pak1.pak before pak0.pak), then its loose files,
// the first that holds each part winning. The project's own font, with
// warnings, when none is found or one found is unfit. Never throws for
// the data; UTF-8 paths.
FoundFont FindConsoleFont(const std::string& gameDirectory, const std::string& gameData = {});

}  // namespace kelvra
