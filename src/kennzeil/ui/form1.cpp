#include "form1.h"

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

TForm1::TForm1(const QString& argument, const QStringList& logOrdner, QWidget* parent)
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
    wählenButton_ = new QPushButton(QStringLiteral("&Wählen"), zentrum);
    wählenButton_->setObjectName(QStringLiteral("WählenButton"));
    wählenButton_->setToolTip(QStringLiteral("Anzeigefenster öffnen"));
    hilfeButton_ = new QPushButton(QStringLiteral("&Hilfe"), zentrum);
    hilfeButton_->setObjectName(QStringLiteral("HilfeButton"));
    hilfeButton_->setToolTip(QStringLiteral("Anzeigefenster öffnen"));

    raster->addWidget(ordnerLabel, 0, 0);
    raster->addWidget(ordnerEdit_, 0, 1);
    raster->addWidget(dateiLabel, 1, 0);
    raster->addWidget(dateiEdit_, 1, 1);
    raster->addWidget(staticText_, 2, 0, 1, 2);
    raster->addWidget(memo_, 3, 0, 1, 2);
    auto* knöpfe = new QHBoxLayout;
    knöpfe->addStretch();
    knöpfe->addWidget(okButton_);
    knöpfe->addWidget(wählenButton_);
    knöpfe->addWidget(hilfeButton_);
    raster->addLayout(knöpfe, 4, 0, 1, 2);
    raster->setRowStretch(3, 1);
    setCentralWidget(zentrum);

    kontextmenü_ = new QMenu(memo_);
    connect(kontextmenü_->addAction(QStringLiteral("Laden")), &QAction::triggered, this, [this] {
        QString text;
        if (SchlagwortdateiLaden(strom_, &text))
            memo_->setPlainText(text);
    });
    speichernAktion_ = kontextmenü_->addAction(QStringLiteral("Speichern"));
    connect(speichernAktion_, &QAction::triggered, this,
            [this] { SchlagwortdateiSpeichern(strom_, memo_->toPlainText()); });
    löschenAktion_ = kontextmenü_->addAction(QStringLiteral("Löschen"));
    connect(löschenAktion_, &QAction::triggered, memo_, &QPlainTextEdit::clear);
    kontextmenü_->addSeparator();
    connect(kontextmenü_->addAction(QStringLiteral("Hilfe")), &QAction::triggered, this,
            [this] { log_.Meldung(QStringLiteral("Bedienungshinweise"), kBedienungshinweise); });
    connect(kontextmenü_, &QMenu::aboutToShow, this, &TForm1::KontextmenüVorbereiten);
    memo_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(memo_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { kontextmenü_->popup(memo_->mapToGlobal(p)); });

    connect(okButton_, &QPushButton::clicked, this, &TForm1::OkButtonClick);
    connect(wählenButton_, &QPushButton::clicked, this, &TForm1::WählenButtonClick);
    connect(hilfeButton_, &QPushButton::clicked, this, &TForm1::HilfeButtonClick);

    // 444 x 281 is the client area; the frame makes it the 460 x 320 the
    // window may not shrink below.
    resize(444, 281);
    setMinimumSize(444, 281);
    if (const QScreen* bildschirm = QGuiApplication::primaryScreen())
        move(bildschirm->availableGeometry().center() - rect().center());
    memo_->setFocus();

    FormCreate(logOrdner);
}

TForm1::~TForm1() {
    log_.Schliessen();
}

void TForm1::FormCreate(const QStringList& logOrdner) {
    log_.Oeffnen(logOrdner.isEmpty()
                     ? TKennzeilLog::StandardOrdner(QCoreApplication::applicationDirPath())
                     : logOrdner);
    setWindowTitle(QStringLiteral("Sicherhof-Schlagwort-Werkzeug, ") + KennzeilVersion(false));
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (aktiviert_)
        return;
    aktiviert_ = true;
    // After the window is on screen, so the start's messages stand in front of it.
    QMetaObject::invokeMethod(this, &TForm1::FormActivate, Qt::QueuedConnection);
}

void TForm1::FormActivate() {
    if (argument_.isEmpty())
        NullRoutine();
    else
        EinsRoutine();
}

void TForm1::EinsRoutine() {
    if (!AdsLaden(argument_))
        ProgrammBeenden();
}

void TForm1::NullRoutine() {
    ordnerEdit_->clear();
    dateiEdit_->clear();
    memo_->clear();
    MemoSave.clear();
}

void TForm1::Anzeigen(const TKennzeilDatei& datei) {
    ordnerEdit_->setText(datei.Ordner);
    dateiEdit_->setText(datei.Datei);
    memo_->setPlainText(datei.Text);
    MemoSave = memo_->toPlainText();
}

bool TForm1::AdsLaden(const QString& path) {
    TKennzeilDatei datei;
    if (!::AdsLaden(strom_, path, &datei))
        return false;
    Anzeigen(datei);
    return true;
}

void TForm1::OkButtonClick() {
    const QString text = memo_->toPlainText();
    if (text != MemoSave && !strom_.WriteAds(ordnerEdit_->text() + dateiEdit_->text(), text))
        return; // the message told why; the text stays for another try
    ProgrammBeenden();
}

void TForm1::WählenButtonClick() {
    QString pfad = ordnerEdit_->text() + dateiEdit_->text();
    if (platform::dialogPort().openFile(QStringLiteral("Öffnen"), QString(), QString(), &pfad))
        AdsLaden(pfad);
}

void TForm1::HilfeButtonClick() {
    log_.Meldung(QStringLiteral("Hilfe zum Sicherhof-Schlagwortwerkzeug"), kHilfe);
}

void TForm1::KontextmenüVorbereiten() {
    const bool hatText = !memo_->toPlainText().isEmpty();
    speichernAktion_->setEnabled(hatText);
    löschenAktion_->setEnabled(hatText);
}

void TForm1::ProgrammBeenden() {
    Q_EMIT programmEnde();
    close();
}
