// kelvra-welcome set: writes up to five lines, as the window would write the
// same five fields.
#include <QFile>
#include <QStringDecoder>

#include <optional>

#include "Command.h"
#include "GameView.h"
#include "Options.h"
#include "QtText.h"
#include "WelcomePatch.h"
#include "Windows1252.h"

namespace kelvra::welcome {
namespace {

// The lines of a UTF-8 text: LF or CR LF line ends, one line break at the
// end ignored. Bytes that are not UTF-8 are refused with their place.
QStringList LinesOfText(const QByteArray& text, const QString& name) {
    QList<QByteArray> lines = text.split('\n');
    if (text.isEmpty() || text.endsWith('\n')) {
        lines.removeLast();
    }
    QStringList decoded;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        QByteArray line = lines[number];
        if (line.endsWith('\r')) {
            line.chop(1);
        }
        QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString characters = whole.decode(line);
        if (whole.hasError()) {
            // Fed one byte at a time, the decoder errs at the first byte that
            // cannot be UTF-8; if none does, a sequence is cut by the line's end.
            QStringDecoder stepwise(QStringDecoder::Utf8);
            qsizetype bad = line.size();
            for (qsizetype at = 0; at < line.size(); ++at) {
                stepwise.decode(QByteArrayView(line.constData() + at, 1));
                if (stepwise.hasError()) {
                    bad = at + 1;
                    break;
                }
            }
            throw CommandFailure(WrongUsage,
                                 QStringLiteral("%1: linha %2, byte %3: não é texto UTF-8.")
                                     .arg(name)
                                     .arg(number + 1)
                                     .arg(bad));
        }
        decoded.append(characters);
    }
    return decoded;
}

QByteArray ReadText(const QString& name) {
    QFile file;
    const bool opened = name == QStringLiteral("-")
                            ? file.open(stdin, QIODevice::ReadOnly)
                            : (file.setFileName(name), file.open(QIODevice::ReadOnly));
    if (!opened) {
        throw CommandFailure(
            WrongUsage,
            QStringLiteral("%1: não pode ser lido (%2).").arg(name, file.errorString()));
    }
    return file.readAll();
}

// The first row for `count` lines with --middle, as the window's tip says:
// fewer than five lines go in the middle rows, so the text comes out centred.
std::size_t FirstMiddleRow(std::size_t count) {
    constexpr std::size_t FirstRow[] = {0, 2, 1, 1, 0, 0};
    return FirstRow[count];
}

qsizetype CharacterCount(const QString& text) {
    return static_cast<qsizetype>(text.toUcs4().size());
}

}  // namespace

int Set(const QStringList& arguments) {
    CommandLine commandLine(
        QStringLiteral("set"),
        QStringLiteral("Grava até cinco linhas na mensagem de boas-vindas do qwprogs.dat, a "
                       "primeira no alto, cada uma centrada em 40 colunas, como a janela do "
                       "Kelvra Admin as grava. As linhas que faltam ficam vazias."),
        QStringLiteral("[LINHA…]"));
    QCommandLineParser& parser = commandLine.parser();
    const QCommandLineOption middle(
        QStringLiteral("middle"),
        QStringLiteral(
            "Põe menos de cinco linhas nas linhas do meio, para o texto sair centrado."));
    const QCommandLineOption from(
        QStringLiteral("from"),
        QStringLiteral("Lê as linhas de um arquivo de texto UTF-8 (- para a entrada padrão)."),
        QStringLiteral("ARQUIVO"));
    const QCommandLineOption verbose(
        QStringList{QStringLiteral("v"), QStringLiteral("verbose")},
        QStringLiteral("Mostra o arquivo e as cinco linhas gravadas."));
    const QCommandLineOption plain(
        QStringLiteral("plain"),
        QStringLiteral("Grava as letras acentuadas sem o acento (á → a, ç → c), para que os "
                       "jogadores leiam texto simples, sem cor."));
    const QCommandLineOption quiet(
        QStringList{QStringLiteral("q"), QStringLiteral("quiet")},
        QStringLiteral("Não avisa das linhas que o jogo mostrará em outra cor."));
    parser.addOptions({middle, from, verbose, plain, quiet});
    parser.addPositionalArgument(QStringLiteral("LINHA"),
                                 QStringLiteral("Até cinco linhas, a de cima primeiro."),
                                 QStringLiteral("[LINHA…]"));
    if (!commandLine.Parse(arguments)) {
        return Done;
    }

    QStringList lines = parser.positionalArguments();
    if (parser.isSet(from)) {
        if (!lines.isEmpty()) {
            throw CommandFailure(WrongUsage,
                                 QStringLiteral("as linhas vêm de --from ou da linha de comando, "
                                                "não de ambos."));
        }
        lines = LinesOfText(ReadText(parser.value(from)), parser.value(from));
    }
    if (lines.size() > static_cast<qsizetype>(MessageLineCount)) {
        throw CommandFailure(WrongUsage,
                             QStringLiteral("são %1 linhas; a mensagem tem no máximo %2.")
                                 .arg(lines.size())
                                 .arg(MessageLineCount));
    }
    // Every line is checked before the file is opened.
    WelcomeMessage::Lines stored;
    QString warnings;
    const std::size_t first =
        parser.isSet(middle) ? FirstMiddleRow(static_cast<std::size_t>(lines.size())) : 0;
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const std::u16string_view given = AsUtf16(lines[number]);
        const std::u16string line =
            Composed(parser.isSet(plain) ? WithoutAccents(given) : std::u16string(given));
        if (const auto refused = FindRefusedCharacter(line)) {
            throw CommandFailure(WrongUsage, QStringLiteral("linha %1: %2.")
                                                 .arg(number + 1)
                                                 .arg(AsQString(RefusalText(*refused))));
        }
        if (CharacterCount(AsQString(line)) > static_cast<qsizetype>(MessageLineWidth)) {
            throw CommandFailure(WrongUsage,
                                 QStringLiteral("linha %1: tem %2 caracteres; o máximo é %3.")
                                     .arg(number + 1)
                                     .arg(CharacterCount(AsQString(line)))
                                     .arg(MessageLineWidth));
        }
        stored[first + static_cast<std::size_t>(number)] = ToWindows1252(line);
        // Written as typed, but the players will see it otherwise.
        if (const auto recoloured = FirstRecolouredCharacter(line);
            recoloured && !parser.isSet(quiet)) {
            warnings += QStringLiteral("%1: linha %2: %3.\n")
                            .arg(QString::fromLatin1(ProgramName))
                            .arg(number + 1)
                            .arg(AsQString(GameViewText(*recoloured)));
        }
    }
    PrintError(warnings);
    const WelcomeMessage message(stored);

    const QString path = EnterGameDirectory(commandLine.directory());
    try {
        PatchWelcomeMessage(message);
    } catch (const IoFailure& failure) {
        ThrowFileFailure(path, failure);
    } catch (const UnsuitableFile& failure) {
        ThrowFileFailure(path, failure);
    }
    if (parser.isSet(verbose)) {
        QString written = path + u'\n';
        for (const auto& line : message.lines()) {
            written +=
                QStringLiteral("  \"%1\"\n").arg(AsQString(FromWindows1252(LayOutLine(line))));
        }
        Print(written);
    }
    return Done;
}

}  // namespace kelvra::welcome
