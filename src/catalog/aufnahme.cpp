#include "catalog/aufnahme.h"

#include "catalog/kataloganbindung.h"
#include "core/enginestate.h"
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
    const QString o = ordner.trimmed();
    const bool wurzel = (o.startsWith(QLatin1String("\\\\")) && o.count(u'\\') == 4) ||
                        (o.size() <= 3 && o.size() >= 2 && o.at(1) == u':');
    QString art = wurzel ? QStringLiteral("V") : QStringLiteral("T");
    if (ohneSystem)
        art += u'S';
    if (ohneVersteckte)
        art += u'H';
    return art;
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
    QString sql = QStringLiteral("DELETE FROM Files WHERE Datenträger = :Datentraeger");
    if (!optionen.total) {
        const QString gespeichert = OrdnerSpeicherform(ordner);
        if (optionen.einzelOrdner) {
            sql += QStringLiteral(" AND Ordner = :Ordner");
            werte.append({QStringLiteral("Ordner"), gespeichert});
        } else {
            // Every folder that starts with the prefix sorts between it and
            // the prefix with its last character raised: the place index
            // finds them without reading every row of the volume.
            const QString praefix = gespeichert.chopped(1);
            sql += QStringLiteral(" AND Ordner >= :Praefix AND Ordner < :Ende");
            werte.append({QStringLiteral("Praefix"), praefix});
            werte.append({QStringLiteral("Ende"),
                          praefix.chopped(1) + QChar(char16_t(praefix.back().unicode() + 1))});
        }
    }
    state_.Log.ToLog(QStringLiteral("Delete Order: \"") + sql + u'"');
    return katalog_.Base().ausfuehren(sql, werte);
}

bool TAufnahme::AufnehmenSub(const QString& ordner, const QString& datentraeger,
                             const TAufnahmeOptionen& optionen) {
    Stopflag = false;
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
            db.vorbereiten(DateizeileEinfuegenSql(QStringLiteral("Files")));
        if (!entfernt.ok() || !a.ok()) {
            state_.Log.ToLog(QStringLiteral("Exception 1 in AufnehmenSub: ") +
                             (entfernt.ok() ? a.message() : entfernt.message()));
            return false;
        }
        lauf.einfuegen = std::move(a.value());
        state_.Log.ToLogN(6, QStringLiteral("Vor dem Aufrufen von Abtasten"));
        ok = Abtasten(lauf, start) && !Stopflag;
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
    SqlErgebnis<void> d =
        anbindung.DatentraegerZeileSchreiben(start.windows(), datentraeger, art, ADatum);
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
    if (Stopflag)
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
        if (Stopflag)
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
        if (Stopflag)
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
