#include "console/ui/suchfenster.h"

#include "console/suchplaetze.h"
#include "core/enginestate.h"
#include "platform/dialogport.h"

#include "ui_suchfenster.h"

#include <QButtonGroup>
#include <QKeyEvent>
#include <QLayout>

namespace {

constexpr int kHoeheLang = 600;
constexpr int kHoeheKurz = 256;

const QString kHilfeKurz =
    QStringLiteral("Tragen Sie in der Spalte \"Auswählen\" die Merkmale der Dateien ein,\r\n"
                   "die aufgefunden werden sollen, und geben Sie unter \"Ausschließen\"\r\n"
                   "die Merkmale der Dateien ein, die weggelassen werden sollen.\r\n\r\n"
                   "Dabei können auch durch Komma getrennte Mehrfacheingaben erfolgen.\r\n"
                   "Beginnt eine solche Liste mit einem Stern, dann werden ihre Elemente\r\n"
                   "durch \"oder\" verknüpft, andernfalls durch \"und\".\r\n\r\n"
                   "Ob Sie Großschreibung oder Kleinschreibung benutzen, ist ohne Belang.\r\n\r\n"
                   "Aktivieren oder Deaktivieren Sie \"Ausführlich\", um zwischen der\r\n"
                   "Kurz- und der Langform des Sicherhof-Suchfensters und der Hilfe\r\n"
                   "umzuschalten.\r\n\r\n");

// The long form's paragraphs, one line list each.
const QList<QStringList> kHilfeLang = {
    {QStringLiteral("In der Zeile \"Attribute\" machen Sie das Aufnehmen oder Ausschließen"),
     QStringLiteral("der Dateien von deren Dateiattributen R (Read Only), H (Hidden),"),
     QStringLiteral("S (System File), A (Archive) und I (Not to be indexed) abhängig.")},
    {QStringLiteral("Über \"Hash\" wählen Sie, ob und wie das Hashfeld berücksichtigt wird.")},
    {QStringLiteral("Als Datum lässt sich das Dateidatum, das Erzeugungsdatum, das Datum"),
     QStringLiteral("des letzten Zugriffs oder das Aufnahmedatum wählen.")},
    {QStringLiteral("Datumsangaben bitte im Format \"TT.MM.JJJJ hh:mm:ss\";"),
     QStringLiteral("dabei kann die Uhrzeit weggelassen werden. Sicherhof ergänzt dann"),
     QStringLiteral("das Ab-Datum mit der Uhrzeit \"00:00:00\" und das Bis-Datum mit der"),
     QStringLiteral("Uhrzeit \"23:59:59\".")},
    {QStringLiteral("Optionale Kurzeingaben für \"Von\" und \"Bis\":"),
     QStringLiteral("Stern: Heute"), QStringLiteral("Einzelzahl: Jahr"),
     QStringLiteral("Ein  Minuszeichen und Zahl n: Vor n Tagen"),
     QStringLiteral("Zwei Minuszeichen und Zahl n: Vor n Minuten")},
    {QStringLiteral(
        "Klicken auf \"Bis:\" übernimmt den Wert im \"Von:\"-Feld in das \"Bis:\"-Feld.")},
    {QStringLiteral("Mit den Store-Buttons S1..S4  kann man die angezeigten Eintragungen"),
     QStringLiteral("auf einem von vier Speicherplätzen abspeichern und sie später mit"),
     QStringLiteral("den Recall-Buttons R1..R4 aus diesem Speicherplatz zurückholen.")},
    {QStringLiteral("Kurzbefehle: Strg+D (Löschen) und Strg+C (Abbrechen).")},
};

// The character code a key gives: Ctrl+letter as its control character,
// 0 for a key that gives none.
int tastencode(const QKeyEvent* e) {
    if ((e->modifiers() & Qt::ControlModifier) && e->key() >= Qt::Key_A && e->key() <= Qt::Key_Z)
        return e->key() - Qt::Key_A + 1;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return 13;
    if (e->key() == Qt::Key_Escape)
        return 27;
    return e->text().isEmpty() ? 0 : e->text()[0].unicode();
}

QButtonGroup* gruppe(QObject* eltern, std::initializer_list<QAbstractButton*> knoepfe) {
    auto* g = new QButtonGroup(eltern);
    int i = 0;
    for (QAbstractButton* k : knoepfe)
        g->addButton(k, i++);
    return g;
}

} // namespace

TSuchfenster::TSuchfenster(TEngineState& state, QWidget* parent)
    : QDialog(parent), state_(state), ui_(std::make_unique<Ui::TSuchfenster>()) {
    ui_->setupUi(this);
    hash_ = gruppe(this, {ui_->hashIgnorieren, ui_->hashMit, ui_->hashOhne});
    sortierung_ = gruppe(this, {ui_->sortName, ui_->sortDatum, ui_->sortGroesse, ui_->sortKeine});
    datum_ =
        gruppe(this, {ui_->datumDatei, ui_->datumErzeugung, ui_->datumZugriff, ui_->datumAufnahme});

    // A box and its partner in the other column exclude each other.
    for (int i = 1; i <= kAttributboxen; ++i) {
        QCheckBox* inc = attributbox(i);
        QCheckBox* ex = attributbox(i + kAttributboxen);
        connect(inc, &QCheckBox::toggled, ex, [ex](bool an) {
            if (an)
                ex->setChecked(false);
        });
        connect(ex, &QCheckBox::toggled, inc, [inc](bool an) {
            if (an)
                inc->setChecked(false);
        });
    }
    for (int slot = 1; slot <= 4; ++slot) {
        connect(knopf(QStringLiteral("S%1").arg(slot)), &QPushButton::clicked, this,
                [this, slot] { EditfelderSpeichern(slot); });
        connect(knopf(QStringLiteral("R%1").arg(slot)), &QPushButton::clicked, this,
                [this, slot] { EditfelderLaden(slot); });
    }
    connect(ui_->ErweitertCheckbox, &QCheckBox::toggled, ui_->Panel15, &QWidget::setVisible);
    connect(ui_->AusfuehrlichCheckbox, &QCheckBox::toggled, this, [this](bool an) {
        state_.Einstellungen.AusfuehrlichSOption = an;
        formAnwenden();
    });
    connect(ui_->StartenButton, &QPushButton::clicked, this, &TSuchfenster::StartenButtonClick);
    connect(ui_->LoeschenButton, &QPushButton::clicked, this, &TSuchfenster::LoeschenButtonClick);
    connect(ui_->HilfeButton, &QPushButton::clicked, this, &TSuchfenster::HilfeButtonClick);
    connect(ui_->AbbrechenButton, &QPushButton::clicked, this, &QDialog::reject);

    installEventFilter(this);
    for (int i = 1; i <= 11; ++i)
        edit(i)->installEventFilter(this);
    ui_->bisLabel->installEventFilter(this);
    ui_->bisLabel->setCursor(Qt::PointingHandCursor);
    // Enter starts through the key handling, not as a default button.
    for (QPushButton* k : findChildren<QPushButton*>())
        k->setAutoDefault(false);
}

TSuchfenster::~TSuchfenster() = default;

QLineEdit* TSuchfenster::edit(int nummer) const {
    return findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(nummer));
}

QCheckBox* TSuchfenster::attributbox(int nummer) const {
    return findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(nummer));
}

QPushButton* TSuchfenster::knopf(const QString& name) const {
    return findChild<QPushButton*>(name);
}

QCheckBox* TSuchfenster::box(const QString& name) const {
    return findChild<QCheckBox*>(name);
}

TSuchfelder TSuchfenster::felder() const {
    QStringList texte;
    for (int i = 1; i <= 10; ++i)
        texte << edit(i)->text();
    TSuchfelder f = SuchfelderAusTexten(texte);
    for (int i = 0; i < kAttributboxen; ++i) {
        f.AttributInc[i] = attributbox(i + 1)->isChecked();
        f.AttributEx[i] = attributbox(i + 1 + kAttributboxen)->isChecked();
    }
    f.Sortierung = TSortierung(sortierung_->checkedId());
    f.Datum = TDatumsspalte(datum_->checkedId());
    f.Hash = THashwahl(hash_->checkedId());
    f.NurOrdner = ui_->FolderCheckbox->isChecked();
    f.NurErsterFund = ui_->DistinctCheckbox->isChecked();
    f.Erweitert = ui_->ErweitertCheckbox->isChecked();
    f.Bemerkung = ui_->Edit11->text();
    return f;
}

void TSuchfenster::setFelder(const TSuchfelder& f) {
    const QStringList texte = SuchfelderTexte(f);
    for (int i = 1; i <= 10; ++i)
        edit(i)->setText(texte[i - 1]);
    for (int i = 0; i < kAttributboxen; ++i) {
        // Both off first: the partner rule must not undo what is set next.
        attributbox(i + 1)->setChecked(false);
        attributbox(i + 1 + kAttributboxen)->setChecked(false);
        attributbox(i + 1)->setChecked(f.AttributInc[i]);
        attributbox(i + 1 + kAttributboxen)->setChecked(f.AttributEx[i]);
    }
    sortierung_->button(int(f.Sortierung))->setChecked(true);
    datum_->button(int(f.Datum))->setChecked(true);
    hash_->button(int(f.Hash))->setChecked(true);
    ui_->FolderCheckbox->setChecked(f.NurOrdner);
    ui_->DistinctCheckbox->setChecked(f.NurErsterFund);
    ui_->ErweitertCheckbox->setChecked(f.Erweitert);
    ui_->Panel15->setVisible(f.Erweitert && state_.Einstellungen.AusfuehrlichSOption);
    ui_->Edit11->setText(f.Bemerkung);
}

void TSuchfenster::EditfelderLaden(int slot) {
    setFelder(SuchplatzLesen(state_.Einstellungen, slot));
}

void TSuchfenster::EditfelderSpeichern(int slot) {
    if (SuchplatzSpeichern(state_, slot, felder()))
        abrufknoepfeSetzen();
}

void TSuchfenster::abrufknoepfeSetzen() {
    for (int slot = 1; slot <= 4; ++slot)
        knopf(QStringLiteral("R%1").arg(slot))
            ->setEnabled(SuchplatzBelegt(state_.Einstellungen, slot));
}

// The long form shows every row; the short one only the texts, while the
// hidden rows still count.
void TSuchfenster::formAnwenden() {
    const bool lang = state_.Einstellungen.AusfuehrlichSOption;
    ui_->AusfuehrlichCheckbox->setChecked(lang);
    const QList<QWidget*> zeilen = {
        ui_->attributeLabel, ui_->attributeIncPanel, ui_->attributeExPanel, ui_->vonLabel,
        ui_->Edit9,          ui_->bisLabel,          ui_->Edit10,           ui_->bemerkungLabel,
        ui_->Edit11,         ui_->gruppenPanel,      ui_->speicherPanel};
    for (QWidget* w : zeilen)
        w->setVisible(lang);
    ui_->Panel15->setVisible(lang && ui_->ErweitertCheckbox->isChecked());
    // The rows just hidden must leave the layout's minimum before the resize.
    layout()->activate();
    resize(width(), lang ? kHoeheLang : kHoeheKurz);
}

void TSuchfenster::showEvent(QShowEvent* event) {
    EditfelderLaden(0);
    formAnwenden();
    abrufknoepfeSetzen();
    QDialog::showEvent(event);
}

void TSuchfenster::done(int r) {
    SuchplatzSchreiben(state_.Einstellungen, 0, felder());
    QDialog::done(r);
}

void TSuchfenster::LoeschenButtonClick() {
    setFelder(TSuchfelder());
}

QString TSuchfenster::hilfetext() const {
    if (!state_.Einstellungen.AusfuehrlichSOption)
        return kHilfeKurz;
    QStringList absaetze;
    for (const QStringList& zeilen : kHilfeLang)
        absaetze << zeilen.join(QStringLiteral("\r\n"));
    return kHilfeKurz + absaetze.join(QStringLiteral("\r\n\r\n"));
}

void TSuchfenster::HilfeButtonClick() {
    platform::dialogPort().message(QStringLiteral("Sicherhof-Suchfenster"), hilfetext());
}

void TSuchfenster::StartenButtonClick() {
    const TSuchbefehl b = SuchbefehlBilden(felder(), QDateTime::currentDateTime());
    if (b.Fehler != TSuchfehler::Keiner) {
        platform::dialogPort().message(SuchfehlerTitel(), SuchfehlerText(b.Fehler),
                                       platform::DialogPort::Icon::Warning);
        return;
    }
    befehl_ = b;
    anweisung_ =
        Suchanweisung(b, ui_->DistinctCheckbox->isChecked(), ui_->FolderCheckbox->isChecked(),
                      state_.Einstellungen.AusfuehrlichSOption);
    state_.Log.ToLogT(QStringLiteral("Form17.Abschluss übergibt ") + b.Suchbefehl_1);
    Q_EMIT sucheGestartet(anweisung_);
    accept();
}

bool TSuchfenster::tasteVerarbeiten(QKeyEvent* event) {
    const int code = tastencode(event);
    if (code == 0)
        return false;
    state_.Log.ToLogN(2, QStringLiteral("Form17.KeyPress: %1").arg(code));
    switch (code) {
    case 13:
        StartenButtonClick();
        return true;
    case 27:
    case 3: // Ctrl+C
        reject();
        return true;
    case 4: // Ctrl+D
        LoeschenButtonClick();
        return true;
    default:
        return false;
    }
}

bool TSuchfenster::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->bisLabel && event->type() == QEvent::MouseButtonPress) {
        ui_->Edit10->setText(ui_->Edit9->text());
        return true;
    }
    if (event->type() == QEvent::KeyPress)
        return tasteVerarbeiten(static_cast<QKeyEvent*>(event));
    return QDialog::eventFilter(watched, event);
}
