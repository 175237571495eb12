#include "shell/ui/laufwerkefenster.h"

#include "ui_laufwerkefenster.h"

#include <QHeaderView>

TLaufwerkefenster::TLaufwerkefenster(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TLaufwerkefenster>()) {
    ui_->setupUi(this);
    const QStringList titel = platform::driveRowTitles();
    ui_->tabelle->setColumnCount(int(titel.size()));
    ui_->tabelle->setHorizontalHeaderLabels(titel);
    // Every column as wide as its text; a long host folder gives way in its middle.
    QHeaderView* kopf = ui_->tabelle->horizontalHeader();
    kopf->setSectionResizeMode(QHeaderView::ResizeToContents);
    kopf->setSectionResizeMode(1, QHeaderView::Stretch);
    ui_->tabelle->setTextElideMode(Qt::ElideMiddle);
    connect(ui_->aktualisierenButton, &QPushButton::clicked, this,
            [this] { zeigen(platform::driveRows()); });
    zeigen(platform::driveRows());
}

TLaufwerkefenster::~TLaufwerkefenster() = default;

QTableWidget* TLaufwerkefenster::tabelle() const {
    return ui_->tabelle;
}

void TLaufwerkefenster::zeigen(const QList<platform::DriveRow>& zeilen) {
    QTableWidget* t = ui_->tabelle;
    t->setRowCount(int(zeilen.size()));
    for (int z = 0; z < zeilen.size(); ++z) {
        const QStringList zellen = platform::driveRowCells(zeilen[z]);
        for (int s = 0; s < zellen.size(); ++s) {
            auto* zelle = new QTableWidgetItem(zellen[s]);
            if (!zeilen[z].ready)
                zelle->setForeground(Qt::gray);
            t->setItem(z, s, zelle);
        }
    }
}
