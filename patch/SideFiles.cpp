// What the side files share on every system: the words for a directory's
// problem, the same in the windows and on the command line.
#include "SideFiles.h"

namespace kelvra {

// Gives a directory its own wording where the general one would not fit, and leaves the rest to
// ProblemWords. The result is never empty, so callers can show it without a check. The views are
// of string literals and need no owner.
std::string_view DirectoryProblemWords(PathProblem problem) noexcept {
    switch (problem) {
        case PathProblem::Empty:
            return "o nome do diretório está vazio";
        case PathProblem::Missing:
            return "diretório não encontrado";
        case PathProblem::NotADirectory:
            return "não é um diretório";
        case PathProblem::NameTooLong:
            return "nome longo demais";
        case PathProblem::Denied:
            return "sem permissão para entrar no diretório";
        default: {
            // Problems such as InUse or Loop read the same for a directory as for a file. Only one
            // without words, such as Other, ends as "diretório inacessível".
            const std::string_view words = ProblemWords(problem);
            return words.empty() ? "diretório inacessível" : words;
        }
    }
}

std::string_view ProblemWords(PathProblem problem) noexcept {
    switch (problem) {
        case PathProblem::Empty:
            return "o nome está vazio";
        case PathProblem::Missing:
            return "não existe";
        case PathProblem::NotADirectory:
            return "não é um diretório";
        case PathProblem::IsADirectory:
            return "é um diretório";
        case PathProblem::NameTooLong:
            return "nome longo demais";
        case PathProblem::Denied:
            return "sem permissão";
        case PathProblem::NotOpen:
            return "não está aberto";
        case PathProblem::Full:
            return "disco cheio";
        case PathProblem::TooLarge:
            return "grande demais";
        case PathProblem::Loop:
            return "o caminho tem links simbólicos que apontam uns para os outros em laço";
        case PathProblem::NoMemory:
            return "memória insuficiente";
        case PathProblem::InUse:
            return "está em uso por outro programa";
        case PathProblem::DeviceError:
            return "erro de leitura ou gravação no disco ou na rede";
        case PathProblem::ReadOnlySystem:
            return "o sistema de arquivos só permite leitura";
        case PathProblem::Exists:
            return "já existe";
        case PathProblem::Unsupported:
            return "o sistema não permite isso";
        case PathProblem::Other:
            break;
    }
    // Empty means "no words", which both callers here test for: DirectoryProblemWords puts a
    // general phrase in its place, SystemErrorWords the number.
    return {};
}

// Takes the number through the system's own mapping first, so it must be an error number of the
// system this runs on. A number that maps to a problem without words is still shown, as in "erro
// 71 do sistema".
std::string SystemErrorWords(int error) {
    const std::string_view words = ProblemWords(ProblemOfSystemError(error));
    return words.empty() ? "erro " + std::to_string(error) + " do sistema" : std::string(words);
}

// Quotes only the option's name, not its value: "--cor=azul" is shown as '--cor'. Without a "=",
// find returns npos and substr keeps the whole text. Anything not starting with "--", such as
// "-x=1", is quoted as written.
std::string UnknownOptionWords(std::string_view written) {
    const std::string_view option =
        written.starts_with("--") ? written.substr(0, written.find('=')) : written;
    return "Opção desconhecida '" + std::string(option) + "'.";
}

}  // namespace kelvra
