#pragma once

#include "platform/drivelist.h"

#include <QDialog>

#include <memory>

namespace Ui {
class TLaufwerkefenster;
}
class QTableWidget;

// The window "Laufwerke": the drive table with each drive's host folder,
// label, file system, type and whether it is ready, so a user sees which
// folder a letter in a job line stands for and where a host path lands.
class TLaufwerkefenster : public QDialog {
    Q_OBJECT
public:
    explicit TLaufwerkefenster(QWidget* parent = nullptr);
    ~TLaufwerkefenster() override;

    QTableWidget* tabelle() const;
    // Shows the rows; the window asks the drive table itself on "Aktualisieren".
    void zeigen(const QList<platform::DriveRow>& zeilen);

private:
    std::unique_ptr<Ui::TLaufwerkefenster> ui_;
};
