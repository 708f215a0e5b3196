// Records and closes every application-modal message box that appears while
// a test drives the window, as a user reading it and pressing OK would.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <vector>

struct SeenBox {
    QString text;
    QString title;
    QMessageBox::Icon icon;
    int buttons;
    bool okButton;
    QWidget* parent;
    Qt::WindowModality modality;
};

class BoxWatcher {
  public:
    BoxWatcher() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { Poll(); });
        timer.start();
    }

    const std::vector<SeenBox>& boxes() const { return seen; }

  private:
    void Poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || box->isHidden()) {
            return;
        }
        seen.push_back(
            {box->text(), box->windowTitle(), box->icon(), static_cast<int>(box->buttons().size()),
             box->button(QMessageBox::Ok) != nullptr, box->parentWidget(), box->windowModality()});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
            ok->click();
        } else {
            box->reject();
        }
    }

    QTimer timer;
    std::vector<SeenBox> seen;
};
