#include "catalog/aufnahme.h"

#include "backup/bereitschaft.h"
#include "catalog/kataloganbindung.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "core/rootlaufwerk.h"
#include "files/dateihilfen.h"
#include "files/textfunktionen.h"
#include "joblang/volumesliste.h"
#include "keywords/schlagwortstrom.h"
#include "platform/attributebits.h"
#include "platform/dialogport.h"
#include "platform/environment.h"
#include "platform/eventpump.h"
#include "platform/fileattributes.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/specialfolders.h"
#include "platform/textfiles.h"
#include "platform/volumes.h"

#include <QRegularExpression>

#include <memory>
#include <optional>
#include <utility>

namespace {

// The device of a folder: the walk does not leave the start folder's file
// system, so C:\ (the host's /) never reaches /proc or another mount.
std::optional<quint64> geraetVon(const platform::WinPath& ordner) {
    const platform::Ergebnis<platform::FileIdentity> id = platform::fileIdentity(ordner);
    if (!id.ok())
        return std::nullopt;
    return id.value().device;
}

QString listenname(TListe liste) {
    return liste == TListe::Nebenliste ? QStringLiteral("Nebenliste")
                                       : QStringLiteral("Hauptliste");
}

using Answer = platform::DialogPort::Answer;
using Icon = platform::DialogPort::Icon;

const QString kNamenlos = QStringLiteral("Der gewählte Datenträger hat noch keinen\r\n"
                                         "Namen. Er wird stattdessen mit Ersatznamen wie\r\n"
                                         "\"Wechseldatenträger\" oder \"Lokaler Datenträger\"\r\n"
                                         "oder \"[hat keinen Namen]\" angezeigt.\r\n"
                                         "\r\n"
                                         "Sie müssen ihm einen unverwechselbaren Namen\r\n"
                                         "geben, der noch nicht für einen anderen Daten-\r\n"
                                         "träger in Benutzung ist. Ein solcher Name wird\r\n"
                                         "Ihnen jetzt vorgeschlagen. \r\n"
                                         "\r\n"
                                         "Sie können den vorgeschlagenen Namen\r\n"
                                         "annehmen oder stattdessen einen anderen\r\n"
                                         "Namen eingeben.\r\n"
                                         "\r\n"
                                         "Der Name muss aus 1 bis 11 Zeichen bestehen.");

const QString kNamensvergabeGescheitert =
    QStringLiteral("Die Namensvergabe war leider nicht möglich.\r\n"
                   "\r\n"
                   "Vielleicht ist der Datenträger schreibgeschützt,\r\n"
                   "oder es fehlt an den notwendigen Rechten.\r\n"
                   "\r\n"
                   "Beenden Sie Sicherhof, starten das Programm\r\n"
                   "über \"Ausführen als ...\" mit Administrator-\r\n"
                   "Rechten erneut und versuchen es noch einmal.\r\n"
                   "\r\n"
                   "Weitere Möglichkeit: Klicken Sie im \"Datei-\r\n"
                   "Explorer\" mit der rechten Maustaste auf den\r\n"
                   "Ersatznamen des Datenträgers und wählen\r\n"
                   "dann \"umbenennen\".");

constexpr int kVolumeNameMax = 11;

} // namespace

// What one run shares between the folders of its walk.
struct TAufnahme::Lauf {
    TAufnahmeOptionen optionen;
    QString datentraeger;
    quint64 geraet = 0;
    quint32 dateimaske = 0;
    quint32 ordnermaske = 0;
    TSqlAnweisung einfuegen;
    QString fehler;
    TAufnahme::THashliste hashes;
};

QString TAufnahme::THashliste::Suchen(const QString& pfad, bool einzigInOrdner) const {
    const auto g = genau.constFind(pfad);
    if (g != genau.cend())
        return g.value();
    // A match without regard to case counts only when it names one file.
    const QStringList k = klein.value(pfad.toLower());
    return k.size() == 1 && einzigInOrdner ? k.first() : QString();
}

TAufnahme::THashliste TAufnahme::HashdateiLaden(const platform::WinPath& ordner) {
    THashliste liste;
    const platform::Ergebnis<platform::TextFileContent> text =
        platform::readTextFile(ordner.child(kHashdateiname));
    if (!text.ok())
        return liste;
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    QString basis = ordner.windows();
    if (!basis.endsWith(u'\\'))
        basis += u'\\';
    for (const QString& zeile : text.value().lines) {
        if (zeile.isEmpty())
            continue;
        if (zeile.size() < 35 || !hex.match(zeile.left(32)).hasMatch()) {
            state_.Log.ToLog(QStringLiteral("Hashdatei: Zeile übergangen: ") + zeile);
            continue;
        }
        const QString pfad = basis + zeile.mid(34);
        const QString wert = zeile.left(32).toUpper();
        liste.genau.insert(pfad, wert);
        liste.klein[pfad.toLower()] << wert;
    }
    state_.Log.ToLogN(5, QStringLiteral("AufnehmenSub: Buffer mit ") +
                             QString::number(liste.genau.size()) +
                             QStringLiteral(" Einträgen gefüllt"));
    return liste;
}

TAufnahme::TAufnahme(TEngineState& state, TKatalog& katalog) : state_(state), katalog_(katalog) {}

QString TAufnahme::Art(const QString& ordner, bool ohneSystem, bool ohneVersteckte) {
    QString o = ordner.trimmed();
    // A share root with or without its trailing backslash: \\nas\foto\ as
    // \\nas\foto, but not \\nas\foto\Bilder.
    const bool freigabe = o.startsWith(QLatin1String("\\\\"));
    while (freigabe && o.endsWith(u'\\'))
        o.chop(1);
    const bool wurzel =
        (freigabe && o.count(u'\\') == 3) || (o.size() <= 3 && o.size() >= 2 && o.at(1) == u':');
    QString art = wurzel ? QStringLiteral("V") : QStringLiteral("T");
    if (ohneSystem)
        art += u'S';
    if (ohneVersteckte)
        art += u'H';
    return art;
}

bool TAufnahme::gestoppt() const {
    return state_.StopFlag;
}

bool TAufnahme::AufnahmeHauptroutine(const QString& ordner, TAufnahmeOptionen optionen) {
    state_.BeendbarFlag = false;
    state_.setStatuszeile(QString());
    optionen.einzelOrdner = state_.Einstellungen.EinzelOrdnerOption;
    const QString vol = VolumeNameFunction(state_, ordner.trimmed());
    const QString liste = listenname(optionen.liste);
    const QString tabelle = Tabellenname(optionen.liste);
    const QString kopf = QStringLiteral("Es ist bereits ein Datenträger mit dem Namen\r\n\"") +
                         vol + QStringLiteral("\" in der ") + liste +
                         QStringLiteral(" vermerkt. \r\n\r\n");
    const QString ersetzt = QStringLiteral("Wenn Sie die Aufnahme fortsetzen, werden alle\r\n"
                                           "Einträge zu Dateien im vorgewählten Ordner\r\n\r\n"
                                           "    \"") +
                            ordner + QStringLiteral("\"\r\n\r\n");
    const bool wurzel = Art(ordner, false, false) == QLatin1String("V");

    const auto enthalten = [&](const QString& sql, const QList<std::pair<QString, QVariant>>& werte,
                               const QString& funktion) {
        const SqlErgebnis<bool> e = katalog_.Base().liefertZeile(sql, werte);
        if (!e.ok())
            state_.Log.ToLog(QStringLiteral("In Function ") + funktion +
                             QStringLiteral(" Exception ") + e.message());
        return e.ok() && e.value();
    };
    const std::pair<QString, QVariant> datentraegerWert{QStringLiteral("Datentraeger"),
                                                        Eingerahmt(vol)};
    const auto ordnerEnthalten = [&] {
        const bool b = enthalten(QStringLiteral("SELECT 1 FROM ") + tabelle +
                                     QStringLiteral(" WHERE Datenträger = :Datentraeger AND ") +
                                     kOrdnerUndDarunter,
                                 QList<std::pair<QString, QVariant>>{datentraegerWert} +
                                     ordnerUndDarunterWerte(ordner.trimmed()),
                                 QStringLiteral("OrdnerImKatalogEnthalten"));
        state_.Log.ToLog(QStringLiteral("Ordner \"") + ordner + QStringLiteral("\" enthalten: ") +
                         (b ? QStringLiteral("True") : QStringLiteral("False")));
        return b;
    };

    QString frage;
    if (enthalten(QStringLiteral("SELECT 1 FROM ") + tabelle +
                      QStringLiteral(" WHERE Datenträger = :Datentraeger"),
                  {datentraegerWert}, QStringLiteral("DatenträgerImKatalogEnthalten"))) {
        if (vol.startsWith(QLatin1String("\\\\"))) {
            frage = kopf +
                    QStringLiteral("Dennoch aufnehmen? Dann werden alle früheren\r\n"
                                   "Einträge von Dateien in diesem Ordner vor\r\n"
                                   "dem Aufnehmen aus der ") +
                    liste + QStringLiteral(" entfernt.");
        } else if (optionen.einzelOrdner) {
            if (wurzel || ordnerEnthalten())
                frage = kopf + ersetzt + QStringLiteral("ersetzt. Dennoch aufnehmen?");
        } else if (wurzel) {
            frage = kopf +
                    QStringLiteral("Dennoch aufnehmen? Dann werden alle früheren\r\n"
                                   "Einträge von Dateien dieses Datenträgers aus\r\n"
                                   "der ") +
                    liste + QStringLiteral(" entfernt.");
            optionen.total = true;
        } else if (ordnerEnthalten()) {
            frage = kopf + ersetzt +
                    QStringLiteral("und in seinen Unterordnern ersetzt.\r\n\r\nDennoch aufnehmen?");
        }
    }
    bool ok = false;
    if (frage.isEmpty() ||
        JaNeinFrage(state_, QStringLiteral("Sicherhof"), frage, platform::DialogPort::Answer::No) ==
            platform::DialogPort::Answer::Yes) {
        ok = Aufnehmen(ordner, optionen);
    }
    state_.BeendbarFlag = true;
    state_.setStatuszeile(QStringLiteral("Bereit"));
    return ok;
}

TAufnahmeOptionen TAufnahme::Grundoptionen() const {
    TAufnahmeOptionen o;
    o.mitHash = state_.Einstellungen.UseHash;
    o.mitHashdatei = state_.Einstellungen.UseHashFile;
    return o;
}

bool TAufnahme::AufnehmenButtonClick(TAufnahmebefehl befehl) {
    state_.setStatuszeile(QString());
    if (!FVolumesListeOk(state_)) {
        platform::dialogPort().message(QStringLiteral("Fehler"),
                                       QStringLiteral("Problem in Liste der Datenträger"),
                                       Icon::Error);
        return false;
    }
    state_.BeendbarFlag = false;
    state_.StopFlag = false;
    TAufnahmeOptionen optionen = Grundoptionen();
    optionen.mitHash = optionen.mitHash || befehl == TAufnahmebefehl::MitHash;
    optionen.mitHashdatei = optionen.mitHashdatei || befehl == TAufnahmebefehl::MitHashdatei;
    if (befehl == TAufnahmebefehl::InNebenliste)
        optionen.liste = TListe::Nebenliste;
    QString ordner = state_.Einstellungen.Aufnahmeordner;
    bool ok = false;
    if (!platform::dialogPort().chooseFolder(QStringLiteral("Aufnahmeordner wählen"), false,
                                             &ordner) ||
        ordner.trimmed().isEmpty()) {
        platform::dialogPort().message(QStringLiteral("Hinweis"),
                                       QStringLiteral("Aufnahme abgebrochen"));
    } else {
        // A file chosen stands for its folder.
        const platform::Ergebnis<platform::Dateistatus> status =
            platform::eintragsstatus(platform::WinPath::fromWindows(ordner.trimmed()), false);
        if (status.ok() && status.value().state == platform::PathState::Exists &&
            !status.value().isFolder)
            ordner = ordner.left(ordner.lastIndexOf(u'\\') + 1);
        state_.Log.ToLog(QStringLiteral("** PathName: ") + ordner);
        ok = AufnahmeHauptroutine(ordner, optionen);
        if (ok)
            state_.Einstellungen.Aufnahmeordner = ordner;
    }
    state_.BeendbarFlag = true;
    state_.setStatuszeile(QStringLiteral("Bereit"));
    return ok;
}

QString TAufnahme::Bereichsordner(TAufnahmebereich bereich) const {
    const auto& e = state_.Einstellungen;
    switch (bereich) {
    case TAufnahmebereich::Nutzerbereich:
        return platform::specialFolder(platform::CSIDL_PROFILE);
    case TAufnahmebereich::Gemeinschaftsbereich: {
        const QString oeffentlich = platform::environmentValue(QStringLiteral("PUBLIC")).trimmed();
        return oeffentlich.isEmpty() ? QString() : oeffentlich + u'\\';
    }
    case TAufnahmebereich::PrivateDokumente:
        return platform::specialFolder(platform::CSIDL_PERSONAL);
    case TAufnahmebereich::GemeinsameDokumente:
        return platform::specialFolder(platform::CSIDL_COMMON_DOCUMENTS);
    case TAufnahmebereich::PrivateAnwendungsdaten:
        return platform::specialFolder(platform::CSIDL_APPDATA);
    case TAufnahmebereich::GemeinsameAnwendungsdaten:
        return platform::specialFolder(platform::CSIDL_COMMON_APPDATA);
    case TAufnahmebereich::GemeinsameBilder:
        return platform::specialFolder(platform::CSIDL_COMMON_PICTURES);
    case TAufnahmebereich::GemeinsameMusik:
        return platform::specialFolder(platform::CSIDL_COMMON_MUSIC);
    case TAufnahmebereich::GemeinsameVideos:
        return platform::specialFolder(platform::CSIDL_COMMON_VIDEO);
    case TAufnahmebereich::Arbeitsbereich:
        return e.ArbeitsOrdnerName.trimmed();
    case TAufnahmebereich::Sicherungsbereich:
        return e.SichOrdnerName.trimmed();
    case TAufnahmebereich::Archivbereich:
        return e.ArchivOrdnerName.trimmed();
    case TAufnahmebereich::Demobereich:
        return e.DemoFolderName.trimmed();
    case TAufnahmebereich::Testbereich:
        return e.TestOrdnerName.trimmed();
    }
    return {};
}

bool TAufnahme::BereichVerfuegbar(TAufnahmebereich bereich) const {
    const QString ordner = Bereichsordner(bereich);
    if (ordner.isEmpty())
        return false;
    const platform::Ergebnis<platform::Dateistatus> status =
        platform::eintragsstatus(platform::WinPath::fromWindows(ordner), false);
    return status.ok() && status.value().state == platform::PathState::Exists &&
           status.value().isFolder;
}

bool TAufnahme::BereichAufnehmen(TAufnahmebereich bereich) {
    if (!BereichVerfuegbar(bereich)) {
        const QString ordner = Bereichsordner(bereich);
        platform::dialogPort().message(
            QStringLiteral("Hinweis"),
            ordner.isEmpty()
                ? QStringLiteral("Für diesen Bereich gibt es auf diesem Rechner keinen Ordner.")
                : QStringLiteral("Der Ordner \"") + ordner +
                      QStringLiteral("\" ist nicht vorhanden."));
        return false;
    }
    state_.StopFlag = false;
    return AufnahmeHauptroutine(Bereichsordner(bereich), Grundoptionen());
}

QString TAufnahme::Ortspfad(const QString& datentraeger, const QString& ordner) {
    const QString vol = datentraeger.trimmed();
    const QString o = ordner.trimmed();
    if (vol.startsWith(QLatin1String("\\\\")) && !o.startsWith(QLatin1String("\\\\")))
        return vol + o;
    return o;
}

namespace {

// A Yes/No/Abort question; nobody there to answer ends the series.
Answer jaNeinAbbrechen(TEngineState& state, const QString& text) {
    if (state.batchModeSet()) {
        state.Log.ToLog(QStringLiteral("Frage ohne Anwender abgebrochen: ") +
                        QString(text).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        return Answer::Cancel;
    }
    return platform::dialogPort().yesNoCancel(QStringLiteral("Sicherhof"), text, Answer::No);
}

} // namespace

bool TAufnahme::ErneutAufnehmen(const QString& datentraeger, const QString& ordner, TListe liste) {
    if (ordner.trimmed().isEmpty()) {
        platform::dialogPort().message(QStringLiteral("Hinweis"),
                                       QStringLiteral("Feld 'Ordner' nicht gefunden"));
        return false;
    }
    const QString pfad = Ortspfad(datentraeger, ordner);
    if (jaNeinAbbrechen(state_, QStringLiteral("Soll ") + pfad +
                                    QStringLiteral("\r\nerneut aufgenommen werden?")) !=
        Answer::Yes)
        return false;
    state_.StopFlag = false;
    TAufnahmeOptionen optionen = Grundoptionen();
    optionen.liste = liste;
    const bool ok = Aufnehmen(pfad, optionen);
    state_.setStatuszeile(QStringLiteral("Bereit"));
    return ok;
}

int TAufnahme::Aktualisieren() {
    const SqlErgebnis<TZeilen> z = katalog_.TExecute(
        QStringLiteral("SELECT DISTINCT trim(Datenträger), trim(Ordner) FROM Disks ORDER BY 2"));
    if (!z.ok())
        state_.Log.ToLog(QStringLiteral("In Aktualisieren Exception ") + z.message());
    int aufgenommen = 0;
    state_.StopFlag = false;
    for (const QVariantList& zeile : z.ok() ? z.value() : TZeilen()) {
        const QString vol = zeile.value(0).toString();
        const QString pfad = Ortspfad(vol, zeile.value(1).toString());
        // Another medium in the drive would be taken in under its own name
        // and the catalogued one stay as it was: not worth asking about.
        const QString jetzt = VolumeNameFunction(state_, pfad);
        if (!vol.startsWith(QLatin1String("\\\\")) && jetzt != vol) {
            state_.Log.ToLog(QStringLiteral("Aktualisieren: ") + pfad +
                             QStringLiteral(" übergangen, der Datenträger \"") + vol +
                             QStringLiteral("\" ist nicht eingelegt"));
            continue;
        }
        const Answer a = jaNeinAbbrechen(state_, QStringLiteral("Soll ") + pfad +
                                                     QStringLiteral("\r\naktualisiert werden?"));
        if (a == Answer::Cancel)
            break;
        if (a != Answer::Yes)
            continue;
        if (Aufnehmen(pfad, Grundoptionen()))
            ++aufgenommen;
        if (state_.StopFlag)
            break;
    }
    state_.setStatuszeile(QStringLiteral("Bereit"));
    return aufgenommen;
}

bool TAufnahme::EntfernenRoutineSub(TListe liste, const QString& datentraeger) {
    const QString vol = datentraeger.trimmed();
    if (vol.isEmpty()) {
        platform::dialogPort().message(QStringLiteral("Hinweis"),
                                       QStringLiteral("Es ist kein Datenträger ausgewählt"));
        return false;
    }
    bool ok = false;
    if (JaNeinFrage(state_, QStringLiteral("Sicherhof"),
                    QStringLiteral("Wirklich alle Einträge zu\r\n\r\n\"") + vol +
                        QStringLiteral("\"\r\n\r\nund zu den dort gespeicherten Dateien\r\n"
                                       "aus der ") +
                        listenname(liste) + QStringLiteral(" löschen?")) == Answer::Yes) {
        state_.BeendbarFlag = false;
        state_.setStatuszeile(QStringLiteral("Bitte warten"));
        state_.Log.ToLog(QStringLiteral("Lösche ") + vol);
        const QList<std::pair<QString, QVariant>> werte{
            {QStringLiteral("Datentraeger"), Eingerahmt(vol)}};
        const QString tabelle = Tabellenname(liste);
        const QString disks =
            liste == TListe::Nebenliste ? QStringLiteral("ZDisks") : QStringLiteral("Disks");
        TSqlVerbindung& db = katalog_.Base();
        qint64 geloescht = 0;
        const SqlErgebnis<void> e = [&]() -> SqlErgebnis<void> {
            TSqlTransaktion transaktion(db);
            if (!transaktion.beginn().ok())
                return transaktion.beginn();
            SqlErgebnis<TSqlAnweisung> zaehlen =
                db.vorbereiten(QStringLiteral("SELECT count(*) FROM ") + tabelle +
                               QStringLiteral(" WHERE Datenträger = :Datentraeger"));
            if (!zaehlen.ok())
                return zaehlen.fehler();
            SqlErgebnis<void> r = zaehlen.value().binden(werte[0].first, werte[0].second);
            if (r.ok()) {
                const SqlErgebnis<bool> s = zaehlen.value().schritt();
                if (!s.ok())
                    return s.fehler();
                geloescht = zaehlen.value().zahl(0);
            }
            zaehlen = TSqlAnweisung();
            for (const QString& t : {tabelle, disks}) {
                if (r.ok())
                    r = db.ausfuehren(QStringLiteral("DELETE FROM ") + t +
                                          QStringLiteral(" WHERE Datenträger = :Datentraeger"),
                                      werte);
            }
            return r.ok() ? transaktion.bestaetigen() : r;
        }();
        if (e.ok()) {
            state_.Log.ToLog(QStringLiteral("Datensätze gelöscht: ") + QString::number(geloescht));
            katalog_.setModifiedFlag(true);
            katalog_.AnzahlDatensaetzeErmitteln();
            ok = true;
        } else {
            state_.Log.ToLog(QStringLiteral("In EntfernenRoutineSub Exception \"") + e.message() +
                             u'"');
            platform::dialogPort().message(
                QStringLiteral("Fehler"),
                QStringLiteral("Die Einträge zu \"") + vol +
                    QStringLiteral("\" konnten nicht gelöscht werden:\r\n") + e.message(),
                Icon::Error);
        }
        state_.BeendbarFlag = true;
    }
    state_.setStatuszeile(QStringLiteral("Bereit"));
    return ok;
}

bool TAufnahme::VolumeNameOk(const QString& ordner, QString& vol) {
    vol = VolumeNameFunction(state_, ordner.trimmed());
    if (vol == QLatin1String("|"))
        return false;
    if (!vol.isEmpty())
        return true;
    const QString wurzel = RootLaufwerk(ordner.trimmed()) + u'\\';
    if (state_.batchModeSet()) {
        state_.Log.ToLog(QStringLiteral("Datenträger ") + wurzel +
                         QStringLiteral(" hat keinen Namen; ohne Anwender keine Namensvergabe"));
        return false;
    }
    platform::DialogPort& dialog = platform::dialogPort();
    dialog.message(QStringLiteral("Hinweis"), kNamenlos);
    QString name = Zeitstring(QDateTime::currentDateTime(), true).left(kVolumeNameMax);
    for (;;) {
        if (!dialog.inputBox(QStringLiteral("Datenträger taufen "),
                             QStringLiteral("Name für ") + wurzel, &name))
            return false;
        // Blanks around a name would vanish in every catalog row.
        name = name.trimmed();
        if (!name.isEmpty() && name.size() <= kVolumeNameMax)
            break;
        dialog.message(QStringLiteral("Eingabefehler"),
                       QStringLiteral("Der Datenträgername muss\r\nzwischen 1 und 11 Zeichen\r\n"
                                      "lang sein"),
                       Icon::Warning);
    }
    if (!platform::setVolumeLabel(wurzel, name)) {
        dialog.message(QStringLiteral("Fehlermeldung"), kNamensvergabeGescheitert, Icon::Error);
        return false;
    }
    vol = name;
    return true;
}

bool TAufnahme::Aufnehmen(const QString& ordner, const TAufnahmeOptionen& optionen) {
    state_.Log.ToLogN(20, QStringLiteral("Ordner: ") + ordner);
    state_.Log.ToLogN(20, QStringLiteral("Total: ") +
                              (optionen.total ? QStringLiteral("True") : QStringLiteral("False")));
    bool ok = false;
    const platform::WinPath start = platform::WinPath::fromWindows(ordner.trimmed());
    // A drive without its medium shows its bare mount folder: taken in, it
    // would replace the medium's rows by none.
    if (!start.isValid() || !ZielBereit(state_, ordner.trimmed()) || !geraetVon(start)) {
        const QString text =
            QStringLiteral("Aufnehmen: Ordner ") + ordner + QStringLiteral(" ist nicht online");
        state_.Log.ToLog(text);
        platform::dialogPort().message(QStringLiteral("Fehler"), text, Icon::Error);
    } else if (!platform::streamsPossible(ordner.trimmed()) &&
               JaNeinFrage(state_, QStringLiteral("Sicherhof"),
                           QStringLiteral("Datenträger ") + ordner +
                               QStringLiteral(" ist nicht mit NTFS formatiert.\r\nDeswegen kann "
                                              "er keine Schlagwörter speichern.\r\n\r\n"
                                              "Dennoch aufnehmen?")) != Answer::Yes) {
        state_.Log.ToLog(QStringLiteral("Aufnahme ohne Schlagwörter abgelehnt: ") + ordner);
    } else {
        state_.setStatuszeile(QString());
        state_.Log.ToLog(QStringLiteral("Aufnehmen von ") + ordner);
        QString vol;
        if (!VolumeNameOk(ordner, vol))
            state_.Log.ToLog(QStringLiteral("Abbruch wegen DatenträgerNamen-Problem"));
        else
            ok = AufnehmenSub(ordner, vol, optionen);
    }
    if (!ok)
        state_.Log.ToMeldungen(QStringLiteral("Aufnehmen fehlgeschlagen"));
    return ok;
}

SqlErgebnis<void> TAufnahme::alteZeilenEntfernen(const QString& ordner, const QString& datentraeger,
                                                 const TAufnahmeOptionen& optionen) {
    // Literal comparisons only: "_" and "%" in a name are those characters,
    // and the prefix ends in "\" so that C:\Fotos leaves C:\Fotos2 alone.
    QList<std::pair<QString, QVariant>> werte{
        {QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)}};
    QString sql = QStringLiteral("DELETE FROM ") + Tabellenname(optionen.liste) +
                  QStringLiteral(" WHERE Datenträger = :Datentraeger");
    if (!optionen.total) {
        if (optionen.einzelOrdner) {
            sql += QStringLiteral(" AND Ordner = :Ordner");
            werte.append({QStringLiteral("Ordner"), OrdnerSpeicherform(ordner)});
        } else {
            sql += QStringLiteral(" AND ") + kOrdnerUndDarunter;
            werte.append(ordnerUndDarunterWerte(ordner));
        }
    }
    state_.Log.ToLog(QStringLiteral("Delete Order: \"") + sql + u'"');
    return katalog_.Base().ausfuehren(sql, werte);
}

bool TAufnahme::AufnehmenSub(const QString& ordner, const QString& datentraeger,
                             const TAufnahmeOptionen& optionen) {
    Recordzaehler = 0;
    const QDateTime jetzt = QDateTime::currentDateTime();
    ADatum = jetzt.addMSecs(-jetzt.time().msec());

    const platform::WinPath start = platform::WinPath::fromWindows(ordner.trimmed());
    const std::optional<quint64> geraet = start.isValid() ? geraetVon(start) : std::nullopt;
    if (!geraet) {
        state_.Log.ToLog(QStringLiteral("Aufnehmen: Ordner ") + ordner +
                         QStringLiteral(" ist nicht online"));
        return false;
    }
    const auto& e = state_.Einstellungen;
    Lauf lauf;
    lauf.optionen = optionen;
    lauf.datentraeger = datentraeger;
    lauf.geraet = *geraet;
    lauf.dateimaske = platform::FILE_ATTRIBUTE_READONLY | platform::FILE_ATTRIBUTE_ARCHIVE;
    if (!e.SkipHiddenFiles)
        lauf.dateimaske |= platform::FILE_ATTRIBUTE_HIDDEN;
    if (!e.SkipSysfiles)
        lauf.dateimaske |= platform::FILE_ATTRIBUTE_SYSTEM;
    lauf.ordnermaske = static_cast<quint32>(e.AttributesForDirs);

    if (optionen.mitHash || optionen.mitHashdatei)
        lauf.hashes = HashdateiLaden(start);

    TSqlVerbindung& db = katalog_.Base();
    bool ok = false;
    {
        TSqlTransaktion transaktion(db);
        if (!transaktion.beginn().ok()) {
            state_.Log.ToLog(QStringLiteral("Exception 1 in AufnehmenSub: ") +
                             transaktion.beginn().message());
            return false;
        }
        SqlErgebnis<void> entfernt = alteZeilenEntfernen(start.windows(), datentraeger, optionen);
        SqlErgebnis<TSqlAnweisung> a =
            db.vorbereiten(DateizeileEinfuegenSql(Tabellenname(optionen.liste)));
        if (!entfernt.ok() || !a.ok()) {
            state_.Log.ToLog(QStringLiteral("Exception 1 in AufnehmenSub: ") +
                             (entfernt.ok() ? a.message() : entfernt.message()));
            return false;
        }
        lauf.einfuegen = std::move(a.value());
        state_.Log.ToLogN(6, QStringLiteral("Vor dem Aufrufen von Abtasten"));
        ok = Abtasten(lauf, start) && !gestoppt();
        state_.Log.ToLogN(6, QStringLiteral("Nach dem Aufrufen von Abtasten"));
        state_.setStatuszeile(QStringLiteral("Überprüfe Datenträger"));
        // The statement must be finished before the commit.
        lauf.einfuegen = TSqlAnweisung();
        if (ok) {
            state_.Log.ToLogN(4, QStringLiteral("Nehme Base.Commit vor"));
            const SqlErgebnis<void> c = transaktion.bestaetigen();
            if (!c.ok()) {
                state_.Log.ToLog(QStringLiteral("Exception 2 in AufnehmenSub: ") + c.message());
                ok = false;
            }
        } else {
            state_.Log.ToLog(QStringLiteral("Nehme In Form07.AufnehmenSub Base.Rollback vor"));
        }
    }
    if (!ok)
        return false;

    TKatalogAnbindung anbindung(state_, katalog_);
    const QString art = Art(start.windows(), e.SkipSysfiles, e.SkipHiddenFiles);
    SqlErgebnis<void> d = anbindung.DatentraegerZeileSchreiben(start.windows(), datentraeger, art,
                                                               ADatum, optionen.liste);
    if (d.ok())
        d = anbindung.VerlaufSchreiben(start.windows(), datentraeger, ADatum,
                                       QStringLiteral("Aufnahme"), QStringLiteral("AufnehmenSub"));
    if (!d.ok()) {
        state_.Log.ToLog(QStringLiteral("In Form07.AufnehmenSub Exception \"") + d.message() +
                         u'"');
        return false;
    }
    katalog_.setModifiedFlag(true);
    return true;
}

bool TAufnahme::Abtasten(Lauf& lauf, const platform::WinPath& dir) {
    platform::processPendingMessages();
    if (gestoppt())
        return true;
    const platform::Ergebnis<QList<platform::FindData>> eintraege = platform::findFilesForScan(
        dir, QStringLiteral("*.*"), lauf.dateimaske,
        lauf.optionen.einzelOrdner ? 0u : lauf.ordnermaske | platform::FILE_ATTRIBUTE_DIRECTORY);
    if (!eintraege.ok()) {
        state_.Log.ToLog(QStringLiteral("Ordner nicht lesbar: ") + dir.windows());
        return true;
    }
    QList<platform::WinPath> unterordner;
    QHash<QString, int> kleinNamen;
    if (!lauf.hashes.genau.isEmpty())
        for (const platform::FindData& f : eintraege.value())
            ++kleinNamen[f.name.toLower()];
    for (const platform::FindData& f : eintraege.value()) {
        if (gestoppt())
            return true;
        const platform::WinPath pfad = dir.child(f.name);
        if (f.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) {
            if (!lauf.optionen.einzelOrdner)
                unterordner << pfad;
            continue;
        }
        TDateizeile zeile;
        zeile.Name = f.name;
        zeile.Groesse = f.size;
        zeile.Datentraeger = lauf.datentraeger;
        zeile.Ordner = dir.windows();
        zeile.DDatum = Ortszeit(f.lastWrite);
        zeile.EDatum = Ortszeit(f.creation);
        zeile.ZDatum = Ortszeit(f.lastAccess);
        zeile.ADatum = ADatum;
        zeile.Rechner = katalog_.Rechnername;
        zeile.Attribs = f.attributes;
        if (!lauf.hashes.genau.isEmpty()) {
            zeile.Hash =
                lauf.hashes.Suchen(pfad.windows(), kleinNamen.value(f.name.toLower()) == 1);
        } else if (lauf.optionen.mitHash) {
            zeile.Hash = Dateihash(state_, pfad.windows());
        }
        TSchlagwortStrom::HasADS(pfad.windows(), &zeile.Schlagwoerter);
        if (!InKatalogAufnehmen(lauf, zeile))
            return false;
        platform::processPendingMessages();
    }
    for (const platform::WinPath& u : unterordner) {
        if (gestoppt())
            return true;
        if (geraetVon(u) != lauf.geraet)
            continue;
        if (!Abtasten(lauf, u))
            return false;
    }
    return true;
}

bool TAufnahme::InKatalogAufnehmen(Lauf& lauf, const TDateizeile& zeile) {
    TSqlAnweisung& a = lauf.einfuegen;
    a.zuruecksetzen();
    SqlErgebnis<void> e;
    for (const auto& [name, wert] : Speicherform(zeile)) {
        e = a.binden(name, wert);
        if (!e.ok())
            break;
    }
    if (e.ok())
        e = a.ausfuehren();
    if (!e.ok()) {
        state_.Log.ToLog(QStringLiteral("In KatalogAufnehmen Exception ") + e.message());
        return false;
    }
    ++Recordzaehler;
    if (katalog_.ItsShowtime())
        state_.setStatuszeile(IntToStrEx(Recordzaehler));
    return true;
}
