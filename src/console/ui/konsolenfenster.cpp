#include "console/ui/konsolenfenster.h"

#include "ui_konsolenfenster.h"

#include "catalog/kataloganbindung.h"
#include "catalog/katalogdateien.h"
#include "core/enginestate.h"
#include "joblang/volumesliste.h"
#include "platform/dialogport.h"
#include "platform/fileattributes.h"
#include "platform/germanformat.h"
#include "platform/volumes.h"
#include "platform/winpath.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>

#include <unistd.h>

namespace {

// The grid's rows in the colours the model gives; chosen rows dark with
// white text, as the grid marks them.
class TGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool gewaehlt = index.data(TAusgabeModell::kGewaehltRolle).toBool();
        option->backgroundBrush =
            gewaehlt ? QColor(0, 0, 128)
                     : QColor::fromRgb(QRgb(index.data(TAusgabeModell::kFarbrolle).toUInt()));
        option->palette.setColor(QPalette::Text, gewaehlt ? Qt::white : Qt::black);
    }
};

// The main list in yellow, results in pink; the odd rows a shade apart when
// "Farbwechsel" is ticked.
constexpr quint32 kKatalogGerade = 0xFFFFDF;
constexpr quint32 kKatalogUngerade = 0xFFFFAF;
constexpr quint32 kFundeGerade = 0xFFDFFF;
constexpr quint32 kFundeUngerade = 0xFFEFFF;

// Columns of the work-box fields, in the form's order, and their labels
// after a busy spell (which differ from the form's in the original layout).
struct TArbeitsfeld {
    const char* spalte;
    const char* label;
    bool datum;
};
constexpr TArbeitsfeld kFelder[TKonsole::kArbeitsfelder] = {
    {"Name", "Name:", false},
    {"Ordner", "Ordner:", false},
    {"Rechner", "Rechner:", false},
    {"Schlagwörter", "Schlagwörter:", false},
    {"Größe", "Größe:", false},
    {"DDatum", "Dateidatum:", false},
    {"Datenträger", "Datenträger:", false},
    {"ADatum", "Aufnahme:", true},
    {"EDatum", "Erzeugung", true},
    {"ZDatum", "Zugriff:", true},
};
enum { kName = 0, kOrdner = 1, kRechner = 2, kSchlagwoerter = 3, kDatentraeger = 6 };

const QString kStatusHinweis = QStringLiteral("Betriebszustand und Zählerstände ausgeben");

QString wahrheit(bool b) {
    return b ? QStringLiteral("True") : QStringLiteral("False");
}

} // namespace

TKonsole::TKonsole(TKatalog& katalog, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::TKonsole>()), katalog_(katalog),
      hauptliste_(katalog), query_(katalog) {
    aufbauen();
    verbinden();
}

TKonsole::~TKonsole() = default;

void TKonsole::aufbauen() {
    ui_->setupUi(this);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);
    setAutoFillBackground(true);
    QFont schrift(QStringLiteral("Tahoma"));
    schrift.setPointSize(8);
    setFont(schrift);

    Ui::TKonsole& u = *ui_;
    ausgabebox_ = u.ausgabebox;
    kommandoleiste_ = u.kommandoleiste;
    arbeitsbox_ = u.arbeitsbox;
    kommandobox_ = u.kommandobox;
    katalogname_ = u.katalogname;
    katalogdatum_ = u.katalogdatum;
    eintraege_ = u.eintraege;
    funde_ = u.funde;
    schmalerButton_ = u.schmalerButton;
    uebersichtButton_ = u.uebersichtButton;
    breiterButton_ = u.breiterButton;
    grid_ = u.grid;
    umschaltButton_ = u.umschaltButton;
    testButton_ = u.testButton;
    logButton_ = u.logButton;
    navigator_ = u.navigator;
    navigatorKnopf_[0] = u.ersterKnopf;
    navigatorKnopf_[1] = u.vorigerKnopf;
    navigatorKnopf_[2] = u.naechsterKnopf;
    navigatorKnopf_[3] = u.letzterKnopf;
    neuButton_ = u.neuButton;
    ladenButton_ = u.ladenButton;
    speichernButton_ = u.speichernButton;
    aufnehmenButton_ = u.aufnehmenButton;
    suchenButton_ = u.suchenButton;
    QLabel* const labels[kArbeitsfelder] = {
        u.nameLabel,   u.ordnerLabel,       u.rechnerLabel, u.schlagwoerterLabel, u.groesseLabel,
        u.ddatumLabel, u.datentraegerLabel, u.adatumLabel,  u.edatumLabel,        u.zdatumLabel};
    QLineEdit* const felder[kArbeitsfelder] = {
        u.nameFeld,   u.ordnerFeld,       u.rechnerFeld, u.schlagwoerterFeld, u.groesseFeld,
        u.ddatumFeld, u.datentraegerFeld, u.adatumFeld,  u.edatumFeld,        u.zdatumFeld};
    for (int i = 0; i < kArbeitsfelder; ++i) {
        labels_[i] = labels[i];
        felder_[i] = felder[i];
        felder_[i]->installEventFilter(this);
    }
    status_ = u.status;
    signal_ = u.signal;
    loeschenButton_ = u.loeschenButton;
    toolsButton_ = u.toolsButton;
    stoppButton_ = u.stoppButton;
    schliessenButton_ = u.schliessenButton;
    sqlButton_ = u.sqlButton;
    dokButton_ = u.dokButton;

    grid_->setItemDelegate(new TGridDelegate(grid_));
    grid_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid_->verticalHeader()->setDefaultSectionSize(17);
    grid_->horizontalHeader()->setFixedHeight(24);
    grid_->horizontalHeader()->setSectionsClickable(true);

    for (QWidget* w : {static_cast<QWidget*>(katalogname_), static_cast<QWidget*>(status_),
                       static_cast<QWidget*>(signal_), static_cast<QWidget*>(arbeitsbox_),
                       static_cast<QWidget*>(kommandobox_), static_cast<QWidget*>(kommandoleiste_),
                       static_cast<QWidget*>(suchenButton_)})
        w->installEventFilter(this);
    grid_->installEventFilter(this);
    grid_->viewport()->installEventFilter(this);
    grid_->verticalHeader()->viewport()->installEventFilter(this);
    SetStatusReady();
}

void TKonsole::verbinden() {
    connect(umschaltButton_, &QPushButton::clicked, this, [this] { UmschaltButtonClick(); });
    connect(schmalerButton_, &QPushButton::clicked, this, [this] { SpaltenbreitenAendern(-1); });
    connect(breiterButton_, &QPushButton::clicked, this, [this] { SpaltenbreitenAendern(1); });
    connect(uebersichtButton_, &QPushButton::clicked, this, [this] { AufUebersichtSchalten(); });
    connect(grid_->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int spalte) { SpalteAnpassen(spalte); });
    for (int i = 0; i < 4; ++i)
        connect(navigatorKnopf_[i], &QToolButton::clicked, this, [this, i] { navigieren(i); });
    connect(neuButton_, &QPushButton::clicked, this,
            [this] { KatalogKommando(NeuKommando, true); });
    connect(ladenButton_, &QPushButton::clicked, this,
            [this] { KatalogKommando(LadenKommando, true); });
    // Its menu holds the list commands; the click deletes the catalog.
    connect(loeschenButton_, &QPushButton::clicked, this,
            [this] { KatalogKommando(KatalogLoeschen, true); });
    connect(speichernButton_, &QPushButton::clicked, this, [this] {
        KatalogKommando([](TKatalog& k) { SpeichernKommando(k, TSpeicherart::Speichern); }, false);
    });
    connect(schliessenButton_, &QPushButton::clicked, this, [this] {
        SuppressClosing = false;
        close();
        SuppressClosing = true;
    });
    connect(stoppButton_, &QPushButton::clicked, this, [this] {
        katalog_.State().StopFlag = true;
        katalog_.State().LoopStopFlag = true;
    });
    connect(testButton_, &QPushButton::clicked, this, [this] { Q_EMIT testAngefordert(); });
    connect(logButton_, &QPushButton::clicked, this, [this] {
        const bool zeigen = logButton_->toolTip() == QStringLiteral("Logfenster öffnen");
        logButton_->setToolTip(zeigen ? QStringLiteral("Logfenster schließen")
                                      : QStringLiteral("Logfenster öffnen"));
        Q_EMIT logfensterUmschalten(zeigen);
    });
}

// --- display switching ---

void TKonsole::binden(TAusgabeModell& modell) {
    if (grid_->model() != &modell) {
        QItemSelectionModel* alt = grid_->selectionModel();
        grid_->setModel(&modell);
        delete alt;
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { ConnectControls(); });
    }
    modell.SetPraezis(katalog_.State().Einstellungen.PraezisOption);
    if (modell.rowCount() > 0 && !grid_->currentIndex().isValid())
        grid_->setCurrentIndex(modell.index(0, 0));
    ConnectControls();
}

void TKonsole::ShowKatalog() {
    showingQuery_ = false;
    grid_->setToolTip(QStringLiteral("Ausgabe des aktuellen Katalogs"));
    binden(hauptliste_);
    SetGridColors();
    umschaltButton_->setEnabled(query_.Offen() && query_.rowCount() > 0);
    umschaltButton_->setText(QStringLiteral(" Umschalten zu den Funden"));
    if (!katalog_.State().Einstellungen.SchnellOption)
        AufUebersichtSchalten();
}

void TKonsole::ShowQuery() {
    showingQuery_ = true;
    grid_->setToolTip(QStringLiteral("Ausgabe von Suchergebnissen"));
    binden(query_);
    umschaltButton_->setEnabled(true);
    umschaltButton_->setText(QStringLiteral("Umschalten zur Hauptliste"));
    SetGridColors();
    AufUebersichtSchalten();
}

SqlErgebnis<void> TKonsole::ShowQuery(const QString& sql) {
    const SqlErgebnis<void> e = query_.Zeigen(sql);
    if (e.ok() && !query_.Offen())
        hauptliste_.Auffrischen(); // the statement changed rows instead of reading them
    funde_->setText(query_.Offen() ? QString::number(query_.rowCount()) : QString());
    if (showingQuery_)
        binden(query_); // the grid keeps no row of the old result
    AusgabeAutomatischUmschalten();
    return e;
}

void TKonsole::AusgabeAutomatischUmschalten() {
    if (query_.Offen() && query_.rowCount() > 0)
        ShowQuery();
    else
        ShowKatalog();
}

bool TKonsole::UpdateKatalogausgabe() {
    katalog_.State().Log.EnteringN(4, QStringLiteral("UpdateKatalogausgabe"));
    katalog_.State().Log.ToLogN(4, QStringLiteral("TExecute: Ausführung von SELECT * FROM Files "));
    const SqlErgebnis<void> e = hauptliste_.Zeigen(QStringLiteral("SELECT * FROM Files "));
    if (!e.ok())
        katalog_.State().Log.ToLog(QStringLiteral("In UpdateKatalogausgabe Exception \"") +
                                   e.message() + u'"');
    katalog_.State().Log.LeavingN(4, QStringLiteral("UpdateKatalogausgabe"));
    return e.ok();
}

void TKonsole::KatalogfelderZeigen() {
    katalogname_->setText(KatalogAnzeigename(katalog_.KatalogDateiname));
    katalogdatum_->setText(katalog_.KatalogDatumErmitteln());
    katalogdatum_->setCursorPosition(0);
    eintraege_->setText(platform::formatThousands(katalog_.AnzahlDatensaetzeErmitteln()));
    funde_->setText(query_.Offen() ? QString::number(query_.rowCount()) : QString());
}

void TKonsole::UmschaltButtonClick() {
    if (Busy()) {
        katalog_.State().Log.ToLog(QStringLiteral("In UmschaltButtonClick Zugriff geblockt"));
        return;
    }
    if (showingQuery_)
        ShowKatalog();
    else
        ShowQuery();
    if (NeedRefresh) {
        Gezeigt().Auffrischen();
        binden(Gezeigt());
        NeedRefresh = false;
    }
}

// --- work box and keyword signal ---

void TKonsole::ConnectControls() {
    arbeitsboxFuellen();
    NameMemoChange();
}

void TKonsole::arbeitsboxFuellen() {
    TAusgabeModell& m = Gezeigt();
    const int zeile = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : -1;
    for (int i = 0; i < kArbeitsfelder; ++i) {
        const int spalte = m.Spalte(QString::fromUtf8(kFelder[i].spalte));
        QString text;
        if (spalte >= 0 && zeile >= 0) {
            if (kFelder[i].datum) {
                const QDateTime t =
                    ToDateTime(katalog_.State().Log, m.Wert(zeile, spalte).toString());
                text = t.isValid() ? platform::formatDateTimeC(t) : QString();
            } else {
                text = m.Anzeige(zeile, spalte);
            }
        }
        felder_[i]->setText(text);
        felder_[i]->setCursorPosition(0);
    }
}

void TKonsole::NameMemoChange() {
    TEngineState& s = katalog_.State();
    const auto erste = [&](int i) { return felder_[i]->text().section(u'\n', 0, 0).trimmed(); };
    const QString volume = erste(kDatentraeger);
    const QString ordner = erste(kOrdner);
    const QString name = erste(kName);
    bool gruen = false;
    if (volume.isEmpty() || ordner.isEmpty() || name.isEmpty()) {
        s.Log.ToLogN(3, QStringLiteral("Mindestens einer der drei Namen fehlt"));
    } else if (const QString wurzel = VolumeLaufwerk(s, volume); wurzel.isEmpty()) {
        s.Log.ToLog(QStringLiteral("Datenträger nicht in  Volumesliste"));
    } else {
        // The file where its volume is mounted now. Only looks: the write
        // probe belongs to the start of an edit, never to a cursor move.
        QString rest = ordner;
        if (rest.size() >= 2 && rest[1] == u':')
            rest = rest.mid(2);
        while (rest.startsWith(u'\\'))
            rest = rest.mid(1);
        const QString pfad = wurzel + rest + name;
        const platform::Ergebnis<quint32> attribute =
            platform::getFileAttributes(platform::WinPath::fromWindows(pfad));
        gruen = attribute.ok() && !(attribute.value() & 0x1) && platform::streamsPossible(pfad);
    }
    signalGruen_ = gruen;
    QPalette p = signal_->palette();
    p.setColor(QPalette::Window, gruen ? Qt::green : Qt::red);
    signal_->setPalette(p);
    signal_->setToolTip(gruen ? QStringLiteral("Schlagwortbearbeitung ist möglich")
                              : QStringLiteral("Schlagwortbearbeitung nicht möglich"));
}

void TKonsole::feldMelden(QLineEdit* f) {
    const QString text = f->text();
    platform::dialogPort().message(QStringLiteral("Sicherhof-Konsole"),
                                   text + QStringLiteral("\r\n\r\n (") +
                                       QString::number(text.size()) + u'/' +
                                       QString::number(text.trimmed().size()) + u')');
}

void TKonsole::statusFeldClick() {
    TEngineState& s = katalog_.State();
    if (FVolumesListeOk(s)) {
        s.Log.ToLog(QStringLiteral("Liste der Datenträger wurde aktualisiert"));
        ShowVolumesListe(s);
        NameMemoChange();
    } else {
        s.Log.ToLog(QStringLiteral("Mehrfachnutzung von Datenträgernamen"));
    }
}

// --- commands ---

void TKonsole::KatalogKommando(const std::function<void(TKatalog&)>& kommando, bool zeilenErsetzt) {
    DisableControls(false);
    SetStatusWait();
    // What tells whether the command took place: a cancelled dialog or a
    // refused question leave name, modified state and count as they were.
    const auto stand = [this] {
        return std::tuple(katalog_.KatalogDateiname, katalog_.ModifiedFlag(),
                          katalog_.AnzahlDatensaetzeErmitteln());
    };
    const auto vorher = stand();
    kommando(katalog_);
    // A load or a new catalog replaces every row: the old result means
    // nothing any more.
    const bool ersetzt = zeilenErsetzt && stand() != vorher;
    if (ersetzt)
        query_.Schliessen();
    UpdateKatalogausgabe();
    KatalogfelderZeigen();
    EnableControls(true);
    if (ersetzt)
        Q_EMIT katalogGewechselt();
}

void TKonsole::navigieren(int ziel) {
    TAusgabeModell& m = Gezeigt();
    const int n = m.rowCount();
    const int jetzt = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    const int zeile = ziel == 0 ? 0 : ziel == 1 ? jetzt - 1 : ziel == 2 ? jetzt + 1 : n - 1;
    katalog_.State().Log.ToLog(QStringLiteral("DBNavigatorclick; nbLast: ") + wahrheit(ziel == 3));
    if (n > 0)
        grid_->setCurrentIndex(
            m.index(std::clamp(zeile, 0, n - 1), std::max(0, grid_->currentIndex().column())));
}

bool TKonsole::GetString(TRowRecord& record, bool first, bool show) {
    const int aktuell = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : 0;
    int nummer = -1;
    const bool da = Gezeigt().GetString(record, first, aktuell, &nummer);
    if (da && show)
        SetStatus(qint64(nummer) + 1);
    return da;
}

// --- busy state ---

bool TKonsole::Busy() const {
    return !schliessenButton_->isEnabled();
}

void TKonsole::texteFaerben(const QColor& farbe) {
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w == status_ || w == signal_ || w == grid_ || grid_->isAncestorOf(w))
            continue;
        // A disabled control stays grey whatever the others show: "S&QL"
        // without its window must not look as if it could be pressed.
        QPalette p = w->palette();
        for (const QPalette::ColorRole rolle : {QPalette::WindowText, QPalette::ButtonText}) {
            p.setColor(QPalette::Active, rolle, farbe);
            p.setColor(QPalette::Inactive, rolle, farbe);
            p.setColor(QPalette::Disabled, rolle, QColor(0x80, 0x80, 0x80));
        }
        w->setPalette(p);
    }
}

void TKonsole::beschriftungen(bool leer) {
    ausgabebox_->setTitle(leer ? QString() : QStringLiteral(" Ausgabebox"));
    kommandoleiste_->setTitle(leer ? QString() : QStringLiteral(" Kommandoleiste..."));
    arbeitsbox_->setTitle(leer ? QString() : QStringLiteral(" Arbeitsbox..."));
    kommandobox_->setTitle(leer ? QString() : QStringLiteral(" Kommandobox..."));
    for (int i = 0; i < kArbeitsfelder; ++i)
        labels_[i]->setText(leer ? QString() : QString::fromUtf8(kFelder[i].label));
}

void TKonsole::DisableControls(bool enableStopButton, bool partly) {
    if (Busy()) {
        katalog_.State().Log.ToLogN(4, QStringLiteral("Controls are already disabled"));
        return;
    }
    StatusCounter = 0;
    for (QWidget* w :
         {static_cast<QWidget*>(neuButton_), static_cast<QWidget*>(ladenButton_),
          static_cast<QWidget*>(speichernButton_), static_cast<QWidget*>(aufnehmenButton_),
          static_cast<QWidget*>(suchenButton_), static_cast<QWidget*>(umschaltButton_),
          static_cast<QWidget*>(schliessenButton_), static_cast<QWidget*>(sqlButton_),
          static_cast<QWidget*>(dokButton_), static_cast<QWidget*>(toolsButton_),
          static_cast<QWidget*>(loeschenButton_), static_cast<QWidget*>(schmalerButton_),
          static_cast<QWidget*>(uebersichtButton_), static_cast<QWidget*>(breiterButton_),
          static_cast<QWidget*>(katalogname_), static_cast<QWidget*>(katalogdatum_),
          static_cast<QWidget*>(eintraege_), static_cast<QWidget*>(funde_),
          static_cast<QWidget*>(testButton_)})
        w->setEnabled(false);
    for (QLineEdit* f : felder_)
        f->setEnabled(false);
    if (!partly) {
        navigator_->setEnabled(false);
        grid_->setEnabled(false);
    }
    beschriftungen(true);
    texteFaerben(QColor(0x80, 0x80, 0x80));
    stoppButton_->setEnabled(enableStopButton);
    Q_EMIT beschaeftigtGeaendert(true);
}

void TKonsole::SetToBusy() {
    QLineEdit* schlagwoerter = felder_[kSchlagwoerter];
    DisableControls(false);
    schlagwoerter->setEnabled(true);
    schlagwoerter->setReadOnly(false);
    schlagwoerter->setFocus();
    SchlagwoerterSave = schlagwoerter->text();
    SetStatus(QStringLiteral("Schlagwörter-Eingabemodus"), Qt::red);
    status_->setToolTip(QStringLiteral("Beenden mit Eingabetaste oder Escape"));
}

void TKonsole::EnableControls(bool umschalten) {
    const TKatalog& k = katalog_;
    umschaltButton_->setEnabled(showingQuery_ || (query_.Offen() && query_.rowCount() > 0));
    for (QWidget* w :
         {static_cast<QWidget*>(sqlButton_), static_cast<QWidget*>(dokButton_),
          static_cast<QWidget*>(neuButton_), static_cast<QWidget*>(ladenButton_),
          static_cast<QWidget*>(schliessenButton_), static_cast<QWidget*>(toolsButton_),
          static_cast<QWidget*>(navigator_), static_cast<QWidget*>(grid_),
          static_cast<QWidget*>(schmalerButton_), static_cast<QWidget*>(uebersichtButton_),
          static_cast<QWidget*>(breiterButton_), static_cast<QWidget*>(katalogname_),
          static_cast<QWidget*>(katalogdatum_), static_cast<QWidget*>(eintraege_),
          static_cast<QWidget*>(funde_), static_cast<QWidget*>(kommandobox_),
          static_cast<QWidget*>(testButton_)})
        w->setEnabled(true);
    for (QLineEdit* f : felder_) {
        f->setEnabled(true);
        f->setReadOnly(true);
    }
    loeschenButton_->setEnabled(!katalogname_->text().isEmpty());
    const bool benannt = !k.KatalogDateiname.isEmpty();
    speichernButton_->setEnabled(benannt);
    aufnehmenButton_->setEnabled(benannt);
    suchenButton_->setEnabled(benannt && k.AnzahlDatensaetze > 0);
    stoppButton_->setEnabled(false);
    if (umschalten)
        AusgabeAutomatischUmschalten();
    eintraege_->setText(platform::formatThousands(katalog_.AnzahlDatensaetzeErmitteln()));
    SetGridColors();
    texteFaerben(Qt::black);
    beschriftungen(false);
    status_->setToolTip(kStatusHinweis);
    SetStatusReady();
    Q_EMIT beschaeftigtGeaendert(false);
}

// --- status field ---

void TKonsole::SetStatus(const QString& text, const QColor& farbe) {
    status_->setText(text);
    QPalette p = status_->palette();
    p.setColor(QPalette::WindowText, farbe);
    status_->setPalette(p);
}

void TKonsole::SetStatus(qint64 zahl, const QColor& farbe) {
    SetStatus(platform::formatThousands(zahl), farbe);
}

void TKonsole::SetStatusWait() {
    SetStatus(QStringLiteral("Bitte warten"), Qt::red);
}

void TKonsole::SetStatusReady() {
    SetStatus(QStringLiteral("Bereit"), Qt::black);
}

void TKonsole::StatusZaehlen() {
    SetStatus(++StatusCounter);
}

void TKonsole::PraezisUmschalten() {
    bool& praezis = katalog_.State().Einstellungen.PraezisOption;
    praezis = !praezis;
    const QModelIndex jetzt = grid_->currentIndex();
    Gezeigt().SetPraezis(praezis);
    if (jetzt.isValid())
        grid_->setCurrentIndex(jetzt);
    arbeitsboxFuellen();
}

void TKonsole::SetGridColors() {
    TAusgabeModell& m = Gezeigt();
    if (Monochrom) {
        const quint32 fenster = palette().color(QPalette::Base).rgb() & 0xFFFFFF;
        m.SetZeilenfarben(fenster, fenster);
        return;
    }
    const quint32 gerade = showingQuery_ ? kFundeGerade : kKatalogGerade;
    const quint32 ungerade = showingQuery_ ? kFundeUngerade : kKatalogUngerade;
    m.SetZeilenfarben(gerade, katalog_.State().Einstellungen.FarbwechselOption ? ungerade : gerade);
}

// --- column widths ---

int TKonsole::gridbreite() const {
    return grid_->width();
}

int& TKonsole::alteGridbreite() {
    return showingQuery_ ? AlteGridbreiteQuery : AlteGridbreiteKatalog;
}

void TKonsole::AufUebersichtSchalten() {
    const int n = Gezeigt().columnCount();
    if (n < 1) {
        katalog_.State().Log.ToLog(QStringLiteral("Spaltenzahl < 1 in AufÜbersichtSchalten"));
        return;
    }
    const int breite = (gridbreite() - 42) / n;
    for (int i = 0; i < n; ++i)
        grid_->setColumnWidth(i, breite);
    alteGridbreite() = gridbreite();
}

void TKonsole::SpaltenbreitenAendern(int delta) {
    for (int i = 0; i < Gezeigt().columnCount(); ++i)
        grid_->setColumnWidth(i, grid_->columnWidth(i) + delta);
}

QList<int> TKonsole::breitesteTexte(int nurSpalte, int rand) {
    TAusgabeModell& m = Gezeigt();
    const QFontMetrics zelle(grid_->font());
    const QFontMetrics titel(grid_->horizontalHeader()->font());
    QList<int> breiten(m.columnCount());
    for (int i = 0; i < breiten.size(); ++i)
        breiten[i] = titel.horizontalAdvance(m.Spalten()[i]) + rand;
    // The first column's cells carry the check box beside their text.
    const int kasten = grid_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, grid_) + 6;
    m.Durchlaufen([&](const QVariantList& werte) {
        for (int i = 0; i < breiten.size(); ++i)
            if (nurSpalte < 0 || i == nurSpalte)
                breiten[i] = std::max(
                    breiten[i], zelle.horizontalAdvance(m.Anzeige(i, werte.value(i)).trimmed()) +
                                    rand + (i == 0 ? kasten : 0));
    });
    return breiten;
}

void TKonsole::SpaltenbreitenOptimieren() {
    const QList<int> breiten = breitesteTexte(-1, 10);
    for (int i = 0; i < breiten.size(); ++i)
        grid_->setColumnWidth(i, breiten[i]);
}

void TKonsole::SpalteAnpassen(int spalte) {
    if (Busy() || spalte < 0 || spalte >= Gezeigt().columnCount())
        return;
    grid_->setColumnWidth(spalte, breitesteTexte(spalte, 8)[spalte]);
}

void TKonsole::AdjustColumns() {
    adjustAusstehend_ = false;
    int& alt = alteGridbreite();
    const int neu = gridbreite();
    if (alt <= 0) {
        katalog_.State().Log.ToLogN(5, QStringLiteral("Alte Gridbreite neu gesetzt"));
        alt = neu;
        return;
    }
    const int n = Gezeigt().columnCount();
    if (n < 1)
        return;
    const double r = double(neu) / alt;
    int summe = 0;
    QList<int> breiten(n);
    for (int i = 0; i < n; ++i) {
        breiten[i] = int(std::lround(grid_->columnWidth(i) * r));
        summe += breiten[i];
    }
    const int zusatz = (neu - summe) / n - 43 / n;
    for (int i = 0; i < n; ++i)
        grid_->setColumnWidth(i, breiten[i] + zusatz);
    alt = neu;
}

// --- status report ---

void TKonsole::StatusSub(const QString& comment, bool skip) {
    TEngineState& s = katalog_.State();
    TLog& log = s.Log;
    DisableControls(false);
    SetStatusWait();
    log.ToLog(QStringLiteral("---------- StatusSub"));
    log.ToLog(QString());
    if (!comment.isEmpty())
        log.ToLog(QStringLiteral("Comment: ") + comment);
    const qint64 ram = qint64(sysconf(_SC_AVPHYS_PAGES)) * sysconf(_SC_PAGESIZE);
    const int zeile = grid_->currentIndex().isValid() ? grid_->currentIndex().row() + 1 : 0;
    const QString bindung = grid_->model() == &hauptliste_
                                ? QStringLiteral("DBGrid connected with Datasource1 (TTable)")
                            : grid_->model() == &query_
                                ? QStringLiteral("DBGrid connected with Datasource2 (Query)")
                                : QStringLiteral("DBGrid connection is undefined");
    log.ToLog(QStringLiteral("Base.ClientLibrary:        sqlite3"));
    log.ToLog(QStringLiteral("Base.ClientLibraryVersion: ") + TSqlVerbindung::bibliotheksversion());
    log.ToLog(QStringLiteral("TTable.Recordcount:         ") +
              QString::number(hauptliste_.rowCount()));
    log.ToLog(QStringLiteral("Query.Recordcount:         ") + QString::number(query_.rowCount()));
    log.ToLog(QStringLiteral("ZQuery.Recordcount:        0"));
    log.ToLog(QStringLiteral("RAM available:             ") + platform::formatThousands(ram));
    log.ToLog(bindung);
    log.ToLog(QStringLiteral("DBGrid.Row:                ") + QString::number(zeile));
    log.ToLog(QStringLiteral("Dataset.RecNo:             ") + QString::number(zeile));
    log.ToLog(QStringLiteral("Markierte Zeilen:          ") +
              QString::number(Gezeigt().AnzahlGewaehlt()));
    log.ToLog(QStringLiteral("AnzahlDatensätze:          ") +
              QString::number(katalog_.AnzahlDatensaetze));
    log.ToLog(QStringLiteral("ModifiedFlag:              ") + wahrheit(katalog_.ModifiedFlag()));
    log.ToLog(QStringLiteral("Löschliste.Count:          0"));
    if (!skip) {
        // Volume marker rows of older catalogs keep the free space they saw
        // in Attribs.
        const QString sql = QStringLiteral(
            "SELECT Name, Ordner, Datenträger, Attribs as Frei FROM Files WHERE Name LIKE \" * "
            "Datenträger%\"");
        const SqlErgebnis<TZeilen> z = katalog_.TExecute(sql);
        QStringList ordnerListe;
        QStringList datentraegerListe;
        if (!z.ok()) {
            log.ToLog(QStringLiteral("Erfolglos: \"") + sql + u'"');
            log.ToLog(QStringLiteral("Meldung: ") + z.message());
            log.ToLog(QStringLiteral("ZExecute fehlgeschlagen"));
        } else {
            for (const QVariantList& r : z.value()) {
                const QString ordner = r.value(1).toString().trimmed();
                const qint64 frei = r.value(3).toLongLong();
                qint64 jetzt = 0;
                qint64 gesamt = 0;
                if (!platform::getDiskFreeSpace(ordner, &jetzt, &gesamt) || jetzt == frei)
                    continue;
                log.ToLog(QStringLiteral("Für Datenträger ") + ordner +
                          QStringLiteral(" gibt Katalog ") +
                          platform::formatThousands(std::abs(jetzt - frei)) +
                          QStringLiteral(" Bytes zu") +
                          (jetzt < frei ? QStringLiteral("wenig") : QStringLiteral("viel")) +
                          QStringLiteral(" belegten Speicherplatz an"));
                if (platform::dialogPort().yesNo(QStringLiteral("Sicherhof-Konsole"),
                                                 QStringLiteral("Datenträgerzeile für Ordner ") +
                                                     ordner + QStringLiteral(" aktualisieren?")) ==
                    platform::DialogPort::Answer::Yes) {
                    ordnerListe << ordner;
                    datentraegerListe << r.value(2).toString().trimmed();
                }
            }
            log.ToLog(QStringLiteral("Anzahl der DT-Zeilen:      ") +
                      QString::number(z.value().size()));
        }
        log.ToLog(QStringLiteral("OrdnerListe.Count:         ") +
                  QString::number(ordnerListe.size()));
        log.ToLog(QStringLiteral("DatenträgerListe.Count:    ") +
                  QString::number(datentraegerListe.size()));
        if (ordnerListe.isEmpty())
            log.ToLog(QStringLiteral("Keine Diskrepanzen bei Datenträgerzeilen zu bearbeiten"));
        TKatalogAnbindung anbindung(s, katalog_);
        for (qsizetype i = 0; i < ordnerListe.size(); ++i) {
            log.ToLog(QStringLiteral("Aktualisiere Datenträgerzeile für ") + ordnerListe[i]);
            anbindung.DatentraegerZeileSchreiben(ordnerListe[i], datentraegerListe[i],
                                                 QStringLiteral("*"), QDateTime::currentDateTime());
        }
    }
    EnableControls();
    SetStatusReady();
    log.ToLog(QString());
    log.ToLog(QStringLiteral("---------- Ende StatusSub"));
    log.ToLog(QString());
}

// --- events ---

void TKonsole::closeEvent(QCloseEvent* event) {
    if (SuppressClosing) {
        platform::beep();
        event->ignore();
        return;
    }
    event->accept();
    Q_EMIT geschlossen();
}

void TKonsole::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Once the resize is over, not at every step of it.
    if (!adjustAusstehend_) {
        adjustAusstehend_ = true;
        QTimer::singleShot(0, this, [this] { AdjustColumns(); });
    }
}

void TKonsole::gridMaus(QMouseEvent* e) {
    TAusgabeModell& m = Gezeigt();
    const int zeile = grid_->rowAt(e->position().toPoint().y());
    if (e->button() == Qt::MiddleButton) {
        const bool dateizeile = m.Spalten().value(4) != QLatin1String("Frei");
        if (zeile >= 0 && dateizeile && !felder_[kOrdner]->text().trimmed().isEmpty()) {
            Q_EMIT dateiOeffnenAngefordert(zeile);
        } else {
            platform::beep();
            katalog_.State().Log.ToLog(
                QStringLiteral("MittenKlick in diese Zeilenart nicht zulässig"));
        }
        return;
    }
    if (e->button() != Qt::LeftButton || zeile < 0)
        return;
    if (e->modifiers() & Qt::ControlModifier) {
        m.SetGewaehlt(zeile, !m.Gewaehlt(zeile));
        ankerZeile_ = zeile;
    } else if ((e->modifiers() & Qt::ShiftModifier) && ankerZeile_ >= 0) {
        for (int i = std::min(ankerZeile_, zeile); i <= std::max(ankerZeile_, zeile); ++i)
            m.SetGewaehlt(i, true);
    } else {
        ankerZeile_ = zeile;
    }
}

bool TKonsole::gridTaste(QKeyEvent* e) {
    TAusgabeModell& m = Gezeigt();
    TLog& log = katalog_.State().Log;
    if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        log.ToLog(QStringLiteral("SelectedRows: ") + QString::number(m.AnzahlGewaehlt()));
        m.AlleWaehlen();
        log.ToLog(QStringLiteral("SelectedRows: ") + QString::number(m.AnzahlGewaehlt()));
        return true;
    }
    if (e->key() == Qt::Key_Escape) {
        m.AuswahlLeeren();
        return true;
    }
    return false;
}

bool TKonsole::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type typ = event->type();
    const bool druck = typ == QEvent::MouseButtonPress;
    if (watched == grid_->viewport() || watched == grid_->verticalHeader()->viewport()) {
        if ((druck || typ == QEvent::MouseButtonRelease || typ == QEvent::MouseButtonDblClick) &&
            Busy())
            return true;
        auto* maus = static_cast<QMouseEvent*>(event);
        if (druck && watched == grid_->viewport())
            gridMaus(maus);
        else if (druck && maus->button() == Qt::LeftButton &&
                 !(maus->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
            Gezeigt().AuswahlLeeren(); // a click on the row numbers
        if (typ == QEvent::MouseButtonRelease)
            SetStatusReady();
        if (typ == QEvent::MouseButtonDblClick && watched == grid_->viewport()) {
            Q_EMIT schlagwortEditorAngefordert();
            return true;
        }
        return druck && maus->button() == Qt::MiddleButton;
    }
    if (watched == grid_ && typ == QEvent::KeyPress)
        return gridTaste(static_cast<QKeyEvent*>(event));
    if (!druck && typ != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    const auto* maus = static_cast<QMouseEvent*>(event);
    if (watched == katalogname_ && druck) {
        platform::dialogPort().message(QStringLiteral("Dateinamen"),
                                       QStringLiteral("Katalog:\r\n") + katalog_.KatalogDateiname +
                                           QStringLiteral("\r\n\r\nDatabase:\r\n") +
                                           katalog_.DatabaseFilename().windows());
    } else if (watched == status_ && druck) {
        statusFeldClick();
    } else if (watched == signal_ && druck) {
        if (signalGruen_)
            Q_EMIT schlagwortWalkAngefordert();
        else
            platform::beep();
    } else if (watched == suchenButton_ && druck && maus->button() == Qt::MiddleButton) {
        Q_EMIT volumeUebersichtAngefordert();
        return true;
    } else if (watched == kommandoleiste_ && druck && maus->button() == Qt::LeftButton &&
               !kommandoleiste_->childAt(maus->position().toPoint())) {
        // The bar itself; a press a button beside it let through (a right
        // click opening its menu) is not meant.
        Q_EMIT globaleSucheAngefordert();
    } else if (watched == kommandobox_ && druck) {
        Q_EMIT turmsymbolAngefordert();
    } else if (watched == arbeitsbox_ && typ == QEvent::MouseButtonDblClick) {
        Q_EMIT showSubAngefordert();
    } else if (druck) {
        for (int i : {kName, kOrdner, kDatentraeger, kRechner})
            if (watched == felder_[i])
                feldMelden(felder_[i]);
    }
    return QWidget::eventFilter(watched, event);
}

// --- opening from the main window ---

bool KonsoleOeffnen(TKonsole& konsole, QWidget& hauptfenster) {
    TKatalog& katalog = konsole.Katalog();
    TEngineState& s = katalog.State();
    FVolumesListeOk(s);
    katalog.SetAbbilden(true);
    if (!katalog.Base().offen() && !katalog.CreateConnection().ok()) {
        katalog.SetAbbilden(false);
        return false;
    }
    katalog.AnzahlDatensaetzeErmitteln();
    konsole.setGeometry(hauptfenster.geometry());
    konsole.setWindowState(hauptfenster.windowState());
    if (!konsole.UpdateKatalogausgabe()) {
        katalog.SetAbbilden(false);
        return false;
    }
    // Shown first: the overview layout divides the grid's real width.
    konsole.show();
    konsole.KatalogfelderZeigen();
    konsole.ShowKatalog();
    konsole.EnableControls();
    QObject::connect(
        &konsole, &TKonsole::geschlossen, &hauptfenster,
        [&konsole, &hauptfenster] {
            hauptfenster.setGeometry(konsole.geometry());
            hauptfenster.setWindowState(konsole.windowState());
            konsole.Katalog().SetAbbilden(false);
            KatalogBeimSchliessenSichern(konsole.Katalog());
            hauptfenster.show();
        },
        Qt::SingleShotConnection);
    hauptfenster.hide();
    Q_EMIT konsole.geoeffnet();
    return true;
}
