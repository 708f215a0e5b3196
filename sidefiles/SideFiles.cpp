// What the side files share on every system: their failure, and the words
// for a directory's problem, the same in the windows and on the command
// line.
#include "SideFiles.h"

#include <optional>

namespace kelvra {

PathFailure::PathFailure(PathProblem problem, int error)
    : std::runtime_error(error != 0 ? ErrorWords(problem, error) : "path unusable"),
      problem_(problem),
      error_(error) {}

namespace {

// A directory's own problems in both words for it: "diretório" on Linux,
// "pasta" on Windows, as Explorer says it. Every other problem has the
// words of any file.
struct DirectoryWords {
    std::string_view directory;
    std::string_view folder;
};

std::optional<DirectoryWords> WordsForADirectory(PathProblem problem) noexcept {
    switch (problem) {
        case PathProblem::Empty:
            return DirectoryWords{"o nome do diretório está vazio", "o nome da pasta está vazio"};
        case PathProblem::Missing:
        case PathProblem::FolderMissing:
        case PathProblem::PlaceMissing:
            return DirectoryWords{"diretório não encontrado", "pasta não encontrada"};
        case PathProblem::NotADirectory:
            return DirectoryWords{"não é um diretório", "não é uma pasta"};
        case PathProblem::Denied:
            return DirectoryWords{"sem permissão para entrar no diretório",
                                  "sem permissão para entrar na pasta"};
        case PathProblem::Other:
            return DirectoryWords{"diretório inacessível", "pasta inacessível"};
        default:
            return std::nullopt;
    }
}

}  // namespace

std::string_view DirectoryProblemWords(PathProblem problem) noexcept {
    const auto words = WordsForADirectory(problem);
#ifdef _WIN32
    return words ? words->folder : ProblemWords(problem);
#else
    return words ? words->directory : ProblemWords(problem);
#endif
}

std::string UnknownOptionWords(std::string_view written) {
    const std::string_view option =
        written.starts_with("--") ? written.substr(0, written.find('=')) : written;
    return "Opção desconhecida '" + std::string(option) + "'.";
}

}  // namespace kelvra
