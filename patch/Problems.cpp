/*
 * Keeps every text for a problem in one compile-time table, whose rows lie in the order of the
 * enumeration, so a problem's value is also its row number. The lookups go through one indexed
 * access with no search, and a static assertion stops the build when table and enumeration drift
 * apart. The texts are string literals, so the returned views stay valid for the whole run. An
 * empty text means "none", and callers must handle it: the system's error number is then shown
 * instead.
 */
#include "Problems.h"

#include <array>
#include <cstddef>

namespace kelvra {
namespace {

struct ProblemText {
    PathProblem problem;
    std::string_view english;
    std::string_view words;
    // Set where the English text alone would mislead. "File access denied" stands in three rows,
    // but only the directory and the read-only file system set this; plain Denied leaves it false.
    bool englishNeedsWords = false;
};

// A directory as each system's users call it: Explorer's "pasta" on
// Windows.
#ifdef _WIN32
constexpr std::string_view NotADirectoryWords = "não é uma pasta";
constexpr std::string_view IsADirectoryWords = "é uma pasta";
#else
constexpr std::string_view NotADirectoryWords = "não é um diretório";
constexpr std::string_view IsADirectoryWords = "é um diretório";
#endif

// Every problem once, in the enumeration's order.
constexpr std::array ProblemTexts = {
    ProblemText{PathProblem::Empty, {}, "o nome está vazio"},
    ProblemText{PathProblem::Missing, "File not found", "não existe"},
    ProblemText{PathProblem::FolderMissing, "Invalid filename", "não existe"},
    ProblemText{
        PathProblem::PlaceMissing, {}, "a unidade ou o compartilhamento de rede não existe"},
    ProblemText{PathProblem::NotADirectory, {}, NotADirectoryWords},
    ProblemText{PathProblem::IsADirectory, "File access denied", IsADirectoryWords, true},
    ProblemText{PathProblem::NameTooLong, "Invalid filename", "nome longo demais"},
    ProblemText{PathProblem::InvalidName, "Invalid filename", "nome inválido"},
    ProblemText{PathProblem::TooManyOpen, "Too many open files", "arquivos abertos demais"},
    ProblemText{PathProblem::Denied, "File access denied", "sem permissão"},
    ProblemText{PathProblem::NotOpen, {}, "não está aberto"},
    ProblemText{PathProblem::Full, {}, "disco cheio"},
    ProblemText{PathProblem::TooLarge, {}, "grande demais"},
    ProblemText{PathProblem::Loop,
                {},
                "o caminho tem links simbólicos que apontam uns para os outros em laço"},
    ProblemText{PathProblem::NoMemory, {}, "memória insuficiente"},
    ProblemText{PathProblem::InUse, {}, "está em uso por outro programa"},
    ProblemText{PathProblem::DeviceError, {}, "erro de leitura ou gravação no disco ou na rede"},
    ProblemText{PathProblem::ReadOnlySystem, "File access denied",
                "o sistema de arquivos só permite leitura", true},
    ProblemText{PathProblem::WriteProtected, {}, "o disco está protegido contra gravação"},
    ProblemText{PathProblem::Exists, {}, "já existe"},
    ProblemText{PathProblem::Unsupported, {}, "o sistema não permite isso"},
    ProblemText{PathProblem::ShortRead, "Read beyond end of file",
                "o arquivo terminou antes do esperado"},
    ProblemText{PathProblem::ShortWrite, "Disk full", "disco cheio"},
    ProblemText{PathProblem::IsTheGameFile, {}, "é o próprio qwprogs.dat"},
    ProblemText{PathProblem::ReaderGone, {}, "o programa que a lia já a fechou"},
    ProblemText{PathProblem::NoLocks, {}, "o sistema de arquivos não tem travas"},
    ProblemText{
        PathProblem::CrossDevice, {}, "os dois nomes ficam em sistemas de arquivos diferentes"},
    ProblemText{PathProblem::Other, {}, {}},
};

// The array takes its size from its rows, so a forgotten row would compile. The loop finds a
// missing or swapped row in the middle.
constexpr bool InOrder() {
    for (std::size_t row = 0; row < ProblemTexts.size(); ++row) {
        if (static_cast<std::size_t>(ProblemTexts[row].problem) != row) {
            return false;
        }
    }
    // The loop alone would accept a table that stops early, since each row present still matches
    // its index. Requiring Other, the last enumerator, as the last row rules that out.
    return ProblemTexts.back().problem == PathProblem::Other;
}
static_assert(InOrder(), "one row per problem, in order");

// The index is not checked: the problem must be one of the enumerators, not a number cast to the
// type.
const ProblemText& Row(PathProblem problem) noexcept {
    return ProblemTexts[static_cast<std::size_t>(problem)];
}

}  // namespace

std::string_view EnglishText(PathProblem problem) noexcept {
    return Row(problem).english;
}

std::string_view ProblemWords(PathProblem problem) noexcept {
    return Row(problem).words;
}

bool EnglishNeedsWords(PathProblem problem) noexcept {
    return Row(problem).englishNeedsWords;
}

// Compares the text with that of every other row. Denied finds "File access denied" again at
// IsADirectory and gives true; Missing finds "File not found" nowhere else and gives false.
// Problems without English text, such as Full and Loop, give false although their empty texts are
// equal.
bool EnglishIsShared(PathProblem problem) noexcept {
    const std::string_view english = EnglishText(problem);
    for (const ProblemText& row : ProblemTexts) {
        if (row.problem != problem && !english.empty() && row.english == english) {
            return true;
        }
    }
    return false;
}

bool NotFound(PathProblem problem) noexcept {
    return problem == PathProblem::Missing || problem == PathProblem::FolderMissing ||
           problem == PathProblem::PlaceMissing;
}

// The number is used only when the problem has no words: Other with 71 gives "erro 71 do sistema",
// while Full gives "disco cheio" whatever the number.
std::string ErrorWords(PathProblem problem, int error) {
    const std::string_view words = ProblemWords(problem);
    return words.empty() ? "erro " + std::to_string(error) + " do sistema" : std::string(words);
}

}  // namespace kelvra
