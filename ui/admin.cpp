// kelvra-admin: changes the welcome message in the "qwprogs.dat" of the
// current directory.
#include <QApplication>

#include "Application.h"
#include "Unit1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    kelvra::ConfigureApplication();
    TForm1 Form1;
    Form1.show();
    return QApplication::exec();
}
