// The floor of the window's start-up with the window's own controls: the
// design's controls alone, made and shown as kelvra-admin makes them,
// without their faces, rules or icon. What kelvra-admin takes beyond this
// is what its own start-up work costs.
#include <QApplication>
#include <QWidget>

#include "Controls.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget form;
    kelvra::MakeDesignedControls(form);
    form.show();
    return QApplication::exec();
}
