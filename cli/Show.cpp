// kelvra-welcome show: the five lines now in the file, one per line.
#include "Command.h"
#include "Options.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {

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
    parser.addOption(raw);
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
        text += FromWindows1252(stored) + u'\n';
    }
    Print(text);
    return Done;
}

}  // namespace kelvra::welcome
