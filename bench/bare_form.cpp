// The floor of the window's start-up with the window's own controls: the
// stored layout alone, made and shown as kelvra-admin makes it, without
// its faces, texts, rules or icon. What kelvra-admin takes beyond this is
// what its own start-up work costs.
#include <QApplication>
#include <QWidget>

#include "ui_Unit1.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget form;
    Ui::TForm1 controls;
    controls.setupUi(&form);
    form.show();
    return QApplication::exec();
}
