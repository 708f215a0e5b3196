// The floor of the window's start-up: the smallest Qt Widgets window, one
// label, started and shown as kelvra-admin is.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Kelvra Admin"));
    label.setWindowTitle(QStringLiteral("Kelvra Admin"));
    label.show();
    return QApplication::exec();
}
