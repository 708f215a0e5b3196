// What the side files share on every system: their failure, and the words
// for a directory's problem, the same in the windows and on the command
// line.
#include "SideFiles.h"

namespace kelvra {

PathFailure::PathFailure(PathProblem problem, int error)
    : std::runtime_error(error != 0 ? ErrorWords(problem, error) : "path unusable"),
      problem_(problem),
      error_(error) {}

std::string_view DirectoryProblemWords(PathProblem problem) noexcept {
    switch (problem) {
        case PathProblem::Empty:
            return "o nome do diretório está vazio";
        case PathProblem::Missing:
        case PathProblem::FolderMissing:
        case PathProblem::PlaceMissing:
            return "diretório não encontrado";
        case PathProblem::NotADirectory:
            return "não é um diretório";
        case PathProblem::NameTooLong:
            return "nome longo demais";
        case PathProblem::Denied:
            return "sem permissão para entrar no diretório";
        default: {
            const std::string_view words = ProblemWords(problem);
            return words.empty() ? "diretório inacessível" : words;
        }
    }
}

std::string_view FolderProblemWords(PathProblem problem) noexcept {
    switch (problem) {
        case PathProblem::Empty:
            return "o nome da pasta está vazio";
        case PathProblem::Missing:
        case PathProblem::FolderMissing:
        case PathProblem::PlaceMissing:
            return "pasta não encontrada";
        case PathProblem::NotADirectory:
            return "não é uma pasta";
        case PathProblem::NameTooLong:
            return "nome longo demais";
        case PathProblem::Denied:
            return "sem permissão para entrar na pasta";
        default: {
            const std::string_view words = ProblemWords(problem);
            return words.empty() ? "pasta inacessível" : words;
        }
    }
}

std::string UnknownOptionWords(std::string_view written) {
    const std::string_view option =
        written.starts_with("--") ? written.substr(0, written.find('=')) : written;
    return "Opção desconhecida '" + std::string(option) + "'.";
}

}  // namespace kelvra
