// kelvra-admin [DIR]: changes the welcome message in the "qwprogs.dat" of
// DIR, by default the current directory.
#include <QApplication>
#include <QDir>

#include <cstdio>

#include "Application.h"
#include "CommandLine.h"
#include "QtText.h"
#include "StartupArguments.h"
#include "Unit1.h"

namespace {

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
}

// Prints what `request` asks for; the exit status, or -1 to open the window.
int Answer(const kelvra::StartupRequest& request) {
    switch (request.kind) {
        case kelvra::StartupRequest::Kind::Print:
            Write(stdout, request.text);
            return 0;
        case kelvra::StartupRequest::Kind::Refuse:
            Write(stderr, request.text);
            return 2;
        case kelvra::StartupRequest::Kind::OpenWindow:
            break;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!kelvra::DesktopAvailable(argc, argv)) {
        // QApplication would abort without a display: answer what needs
        // none, then say why there is no window.
        const QCoreApplication application(argc, argv);
        const kelvra::TQtTextsInPortuguese qtTexts;
        if (const int status = Answer(kelvra::ParseStartupArguments(QCoreApplication::arguments()));
            status >= 0) {
            return status;
        }
        Write(stderr, kelvra::NoDesktopText());
        return 1;
    }
    QApplication application(argc, argv);
    const kelvra::TApplicationSetup setup;
    const kelvra::StartupRequest request =
        kelvra::ParseStartupArguments(QCoreApplication::arguments());
    if (const int status = Answer(request); status >= 0) {
        return status;
    }
    // Every later step works on "qwprogs.dat" in the current directory.
    if (!request.text.isEmpty() && !QDir::setCurrent(request.text)) {
        Write(stderr, kelvra::AsQString(
                          kelvra::form::UnreachableDirectoryText(kelvra::AsUtf16(request.text))));
        return 2;
    }
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
