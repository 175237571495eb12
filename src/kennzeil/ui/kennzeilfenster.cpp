#include "kennzeil/ui/kennzeilfenster.h"

#include "platform/dialogport.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

const QString kHilfe = QStringLiteral(
    "Mit \"Wählen\" bestimmen Sie die Datei, deren Schlag-\r\nwörter Sie kontrollieren oder "
    "bearbeiten möchten.\r\n\r\nUm die Schlagwörter dieser Datei zu ändern, ent-\r\nfernen oder "
    "ergänzen Sie den Text in der Schlag-\r\nwörteranzeige entsprechend.\r\n\r\n\"OK\" beendet "
    "das Schlagwortwerkzeug. Wenn der Inhalt\r\nder Schlagwörteranzeige zuvor verändert wurde, "
    "wird\r\nder neue Inhalt als Schlagwort der gewählten Datei\r\nabgespeichert.\r\n\r\nDurch "
    "Rechtsklick in die Schlagwörteranzeige öffnen\r\nSie ein Kontextmenü mit weiteren "
    "Angeboten.");

const QString kBedienungshinweise = QStringLiteral(
    "Mit \"Laden\" kopieren Sie eine Datei\r\nin die Schlagwörteranzeige, mit\r\n\"Speichern\" "
    "kopieren Sie die\r\nSchlagwörteranzeige in eine Datei, \r\nund mit \"Löschen\" entfernen "
    "Sie\r\nden Text in der Schlagwörteranzeige.");

} // namespace

TKennzeilfenster::TKennzeilfenster(const QString& argument, const QStringList& logOrdner,
                                   QWidget* parent)
    : QMainWindow(parent), argument_(argument) {
    setWindowTitle(QStringLiteral("Schlagwort-Werkzeug "));

    auto* zentrum = new QWidget(this);
    auto* raster = new QGridLayout(zentrum);
    ordnerEdit_ = new QLineEdit(zentrum);
    ordnerEdit_->setObjectName(QStringLiteral("OrdnerEdit"));
    ordnerEdit_->setReadOnly(true);
    dateiEdit_ = new QLineEdit(zentrum);
    dateiEdit_->setObjectName(QStringLiteral("DateiEdit"));
    dateiEdit_->setReadOnly(true);
    auto* ordnerLabel = new QLabel(QStringLiteral("Ordner:"), zentrum);
    ordnerLabel->setBuddy(ordnerEdit_);
    auto* dateiLabel = new QLabel(QStringLiteral("Datei:"), zentrum);
    dateiLabel->setBuddy(dateiEdit_);
    staticText_ = new QLabel(QStringLiteral("Schlagwörteranzeige: "), zentrum);
    staticText_->setObjectName(QStringLiteral("StaticText"));
    memo_ = new QPlainTextEdit(zentrum);
    memo_->setObjectName(QStringLiteral("Memo"));
    staticText_->setBuddy(memo_);

    okButton_ = new QPushButton(QStringLiteral("&OK"), zentrum);
    okButton_->setObjectName(QStringLiteral("OkButton"));
    okButton_->setToolTip(QStringLiteral("Programm beenden"));
    waehlenButton_ = new QPushButton(QStringLiteral("&Wählen"), zentrum);
    waehlenButton_->setObjectName(QStringLiteral("WählenButton"));
    waehlenButton_->setToolTip(QStringLiteral("Anzeigefenster öffnen"));
    hilfeButton_ = new QPushButton(QStringLiteral("&Hilfe"), zentrum);
    hilfeButton_->setObjectName(QStringLiteral("HilfeButton"));
    hilfeButton_->setToolTip(QStringLiteral("Anzeigefenster öffnen"));

    raster->addWidget(ordnerLabel, 0, 0);
    raster->addWidget(ordnerEdit_, 0, 1);
    raster->addWidget(dateiLabel, 1, 0);
    raster->addWidget(dateiEdit_, 1, 1);
    raster->addWidget(staticText_, 2, 0, 1, 2);
    raster->addWidget(memo_, 3, 0, 1, 2);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(okButton_);
    knoepfe->addWidget(waehlenButton_);
    knoepfe->addWidget(hilfeButton_);
    raster->addLayout(knoepfe, 4, 0, 1, 2);
    raster->setRowStretch(3, 1);
    setCentralWidget(zentrum);

    kontextmenue_ = new QMenu(memo_);
    connect(kontextmenue_->addAction(QStringLiteral("Laden")), &QAction::triggered, this, [this] {
        QString text;
        if (SchlagwortdateiLaden(strom_, &text))
            memo_->setPlainText(text);
    });
    speichernAktion_ = kontextmenue_->addAction(QStringLiteral("Speichern"));
    connect(speichernAktion_, &QAction::triggered, this,
            [this] { SchlagwortdateiSpeichern(strom_, memo_->toPlainText()); });
    loeschenAktion_ = kontextmenue_->addAction(QStringLiteral("Löschen"));
    connect(loeschenAktion_, &QAction::triggered, memo_, &QPlainTextEdit::clear);
    kontextmenue_->addSeparator();
    connect(kontextmenue_->addAction(QStringLiteral("Hilfe")), &QAction::triggered, this,
            [this] { log_.Meldung(QStringLiteral("Bedienungshinweise"), kBedienungshinweise); });
    connect(kontextmenue_, &QMenu::aboutToShow, this, &TKennzeilfenster::KontextmenueVorbereiten);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { kontextmenue_->popup(memo_->mapToGlobal(p)); });

    connect(okButton_, &QPushButton::clicked, this, &TKennzeilfenster::OkButtonClick);
    connect(waehlenButton_, &QPushButton::clicked, this, &TKennzeilfenster::WaehlenButtonClick);
    connect(hilfeButton_, &QPushButton::clicked, this, &TKennzeilfenster::HilfeButtonClick);

    // 444 x 281 is the client area; the frame makes it the 460 x 320 the
    // window may not shrink below.
    resize(444, 281);
    setMinimumSize(444, 281);
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move(bildschirm->availableGeometry().center() - rect().center());
    memo_->setFocus();

    FormCreate(logOrdner);
}

TKennzeilfenster::~TKennzeilfenster() {
    log_.Schliessen();
}

void TKennzeilfenster::FormCreate(const QStringList& logOrdner) {
    log_.Oeffnen(logOrdner.isEmpty()
                     ? TKennzeilLog::StandardOrdner(QCoreApplication::applicationDirPath())
                     : logOrdner);
    setWindowTitle(QStringLiteral("Sicherhof-Schlagwort-Werkzeug, ") + KennzeilVersion(false));
}

void TKennzeilfenster::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (aktiviert_)
        return;
    aktiviert_ = true;
    // After the window is on screen, so the start's messages stand in front of it.
    QMetaObject::invokeMethod(this, &TKennzeilfenster::FormActivate, Qt::QueuedConnection);
}

void TKennzeilfenster::FormActivate() {
    if (argument_.isEmpty())
        NullRoutine();
    else
        EinsRoutine();
}

void TKennzeilfenster::EinsRoutine() {
    if (AdsLaden(argument_))
        return;
    exitStatus_ = 1;
    ProgrammBeenden();
}

void TKennzeilfenster::NullRoutine() {
    ordnerEdit_->clear();
    dateiEdit_->clear();
    memo_->clear();
    MemoSave.clear();
}

void TKennzeilfenster::Anzeigen(const TKennzeilDatei& datei) {
    ordnerEdit_->setText(datei.Ordner);
    dateiEdit_->setText(datei.Datei);
    memo_->setPlainText(datei.Text);
    MemoSave = memo_->toPlainText();
}

bool TKennzeilfenster::AdsLaden(const QString& path) {
    TKennzeilDatei datei;
    if (!::AdsLaden(strom_, path, &datei))
        return false;
    Anzeigen(datei);
    return true;
}

void TKennzeilfenster::OkButtonClick() {
    const QString text = memo_->toPlainText();
    if (text != MemoSave && !strom_.WriteAds(ordnerEdit_->text() + dateiEdit_->text(), text)) {
        exitStatus_ = 1; // the message told why; the text stays for another try
        return;
    }
    exitStatus_ = 0;
    ProgrammBeenden();
}

void TKennzeilfenster::WaehlenButtonClick() {
    QString pfad = ordnerEdit_->text() + dateiEdit_->text();
    if (platform::dialogPort().openFile(QStringLiteral("Öffnen"), QString(), QString(), &pfad))
        AdsLaden(pfad);
}

void TKennzeilfenster::HilfeButtonClick() {
    log_.Meldung(QStringLiteral("Hilfe zum Sicherhof-Schlagwortwerkzeug"), kHilfe);
}

void TKennzeilfenster::KontextmenueVorbereiten() {
    const bool hatText = !memo_->toPlainText().isEmpty();
    speichernAktion_->setEnabled(hatText);
    loeschenAktion_->setEnabled(hatText);
}

void TKennzeilfenster::ProgrammBeenden() {
    Q_EMIT programmEnde();
    close();
}
