// kelvra-welcome show: the five lines now in the file, one per line.
#include <unistd.h>

#include <cstdlib>

#include "Command.h"
#include "GameView.h"
#include "Options.h"
#include "QtText.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

// Colour only for a person at a terminal who has not asked for none.
bool ColourOnStandardOutput() {
    const char* noColour = std::getenv("NO_COLOR");
    return ::isatty(STDOUT_FILENO) == 1 && (noColour == nullptr || *noColour == '\0');
}

}  // namespace

int Show(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("show"),
        QStringLiteral("Mostra as cinco linhas da mensagem de boas-vindas do qwprogs.dat, em "
                       "UTF-8.\nO arquivo é aberto só para leitura e nunca é alterado."));
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption raw(
        QStringLiteral("raw"),
        QStringLiteral("Mostra as 40 colunas de cada linha como estão gravadas, sem tirar os "
                       "espaços à direita."));
    const QCommandLineOption asGame(
        QStringLiteral("as-game"),
        QStringLiteral("Mostra as linhas como o jogo as desenha: cada caractere a partir de 0x80 "
                       "como o de 0x80 abaixo, em cor de bronze (amarelo num terminal; sem cor se "
                       "a saída não for um terminal ou se NO_COLOR estiver definida), e os "
                       "símbolos do jogo como \\xNN."));
    parser.addOptions({raw, asGame});
    if (!commandLine.Parse(arguments)) {
        return Done;
    }
    if (!parser.positionalArguments().isEmpty()) {
        throw CommandFailure(WrongUsage, QStringLiteral("show não recebe argumentos: %1")
                                             .arg(parser.positionalArguments().join(u' ')));
    }
    const QString path = EnterGameDirectory(commandLine.directory());
    WelcomeMessage::Lines area;
    try {
        area = ReadMessageSlots();
    } catch (const IoFailure& failure) {
        ThrowFileFailure(path, failure);
    } catch (const UnsuitableFile& failure) {
        ThrowFileFailure(path, failure);
    }
    QString text;
    for (const auto& slot : area) {
        std::string_view stored = slot;
        if (!parser.isSet(raw)) {
            // The centring spaces on the right; those on the left stay.
            stored = stored.substr(0, stored.find_last_not_of(' ') + 1);
        }
        text += AsQString(parser.isSet(asGame) ? AsTheGameShows(stored, ColourOnStandardOutput())
                                               : FromWindows1252(stored)) +
                u'\n';
    }
    Print(text);
    return Done;
}

}  // namespace kelvra::welcome
