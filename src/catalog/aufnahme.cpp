#include "catalog/aufnahme.h"

#include "catalog/kataloganbindung.h"
#include "core/enginestate.h"
#include "core/fragen.h"
#include "files/dateihilfen.h"
#include "files/md5.h"
#include "keywords/schlagwortstrom.h"
#include "platform/attributebits.h"
#include "platform/eventpump.h"
#include "platform/fileoperations.h"
#include "platform/findfiles.h"
#include "platform/textfiles.h"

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

// The statement with its bound values finds a row.
SqlErgebnis<bool> zeileVorhanden(TSqlVerbindung& db, const QString& sql,
                                 const QList<std::pair<QString, QVariant>>& werte) {
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(sql);
    if (!a.ok())
        return a.fehler();
    for (const auto& [name, wert] : werte) {
        const SqlErgebnis<void> b = a.value().binden(name, wert);
        if (!b.ok())
            return b.fehler();
    }
    return a.value().schritt();
}

// Rows of a folder and of the folders below it, as a literal prefix ending
// in a backslash: C:\Fotos never takes C:\Fotos2 along, and "_" or "%" in a
// name are those characters.
const QString kOrdnerUndDarunter = QStringLiteral("substr(Ordner, 1, length(:Praefix)) = :Praefix");

QString ordnerPraefix(const QString& ordner) {
    return OrdnerSpeicherform(ordner).chopped(1);
}

QString listenname(TListe liste) {
    return liste == TListe::Nebenliste ? QStringLiteral("Nebenliste")
                                       : QStringLiteral("Hauptliste");
}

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
        const SqlErgebnis<bool> e = zeileVorhanden(katalog_.Base(), sql, werte);
        if (!e.ok())
            state_.Log.ToLog(QStringLiteral("In Function ") + funktion +
                             QStringLiteral(" Exception ") + e.message());
        return e.ok() && e.value();
    };
    const std::pair<QString, QVariant> datentraegerWert{QStringLiteral("Datentraeger"),
                                                        Eingerahmt(vol)};
    const auto ordnerEnthalten = [&] {
        const bool b = enthalten(
            QStringLiteral("SELECT 1 FROM ") + tabelle +
                QStringLiteral(" WHERE Datenträger = :Datentraeger AND ") + kOrdnerUndDarunter,
            {datentraegerWert, {QStringLiteral("Praefix"), ordnerPraefix(ordner.trimmed())}},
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
        state_.Einstellungen.Aufnahmeordner = ordner;
        ok = Aufnehmen(ordner, optionen);
    }
    state_.BeendbarFlag = true;
    state_.setStatuszeile(QStringLiteral("Bereit"));
    return ok;
}

bool TAufnahme::Aufnehmen(const QString& ordner, const TAufnahmeOptionen& optionen) {
    state_.Log.ToLog(QStringLiteral("Aufnehmen von ") + ordner);
    const QString vol = VolumeNameFunction(state_, ordner.trimmed());
    if (vol.isEmpty() || vol == QLatin1String("|")) {
        state_.Log.ToLog(QStringLiteral("Abbruch wegen DatenträgerNamen-Problem"));
        return false;
    }
    const bool ok = AufnehmenSub(ordner, vol, optionen);
    if (ok)
        katalog_.setModifiedFlag(true);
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
            werte.append({QStringLiteral("Praefix"), ordnerPraefix(ordner)});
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
        d = db.ausfuehren(
            QStringLiteral("INSERT INTO DiskHist VALUES (:Datentraeger, :Ordner, "
                           ":ADatum, :Art, :Erfolg, :Bemerkung)"),
            {{QStringLiteral("Datentraeger"), Eingerahmt(datentraeger)},
             {QStringLiteral("Ordner"), u' ' + AdjustOrdner(start.windows()).trimmed()},
             {QStringLiteral("ADatum"), DateTimeToIso(ADatum)},
             {QStringLiteral("Art"), QStringLiteral("Aufnahme")},
             {QStringLiteral("Erfolg"), QStringLiteral("ok")},
             {QStringLiteral("Bemerkung"), QStringLiteral("AufnehmenSub")}});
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
        zeile.DDatum = f.lastWrite.toLocalTime();
        zeile.EDatum = f.creation.toLocalTime();
        zeile.ZDatum = f.lastAccess.toLocalTime();
        zeile.ADatum = ADatum;
        zeile.Rechner = state_.Maschinenname;
        zeile.Attribs = f.attributes;
        if (!lauf.hashes.genau.isEmpty()) {
            zeile.Hash =
                lauf.hashes.Suchen(pfad.windows(), kleinNamen.value(f.name.toLower()) == 1);
        } else if (lauf.optionen.mitHash) {
            const std::optional<QString> hash = MD5(state_, pfad.windows());
            state_.Log.ToLogN(5,
                              (hash ? QStringLiteral("Hashed: ") : QStringLiteral("Not Hashed: ")) +
                                  pfad.windows());
            zeile.Hash = hash.value_or(QString());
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
    return true;
}
