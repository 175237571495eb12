#include "catalogdb/htable.h"

#include "core/enginestate.h"
#include "files/md5.h"

namespace {

const QString kKatalogNichtVerfuegbar = QStringLiteral("Katalog nicht verfügbar");
const QString kKatalogfehler = QStringLiteral("Katalogfehler");

// Ends a run that cannot go on: the controls come back either way.
bool abbrechen(TEngineState& state, const QString& grund) {
    state.Log.ToLog(QStringLiteral("HTable: ") + grund);
    state.Log.ToMeldungen(QStringLiteral("HTable nicht erzeugt: ") + grund);
    state.setSteuerelementeAktiv(true);
    return false;
}

} // namespace

bool TKatalogNichtVerfuegbar::ausfuehren(const QString&) {
    state_.Log.ToLog(kKatalogNichtVerfuegbar);
    return false;
}

std::optional<QList<QStringList>> TKatalogNichtVerfuegbar::abfragen(const QString&) {
    state_.Log.ToLog(kKatalogNichtVerfuegbar);
    return std::nullopt;
}

QString SqlText(const QString& x) {
    QString innen = x;
    innen.replace(u'\'', QStringLiteral("''"));
    return u'\'' + innen + u'\'';
}

std::optional<QStringList> FoldersListLesen(const QString& foldersList) {
    const QString s = foldersList.trimmed();
    QStringList ordner;
    qsizetype i = 0;
    const auto leerzeichen = [&] {
        while (i < s.size() && s[i].isSpace())
            ++i;
    };
    for (;;) {
        leerzeichen();
        if (i >= s.size() || s[i] != u'\'')
            return std::nullopt;
        QString text;
        for (++i;; ++i) {
            if (i >= s.size())
                return std::nullopt;
            if (s[i] == u'\'') {
                if (i + 1 < s.size() && s[i + 1] == u'\'') {
                    text += u'\'';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            text += s[i];
        }
        ordner << text;
        leerzeichen();
        if (i < s.size() && s[i] == u',') {
            ++i;
            continue;
        }
        if (i == s.size() - 1 && s[i] == u')')
            return ordner;
        return std::nullopt;
    }
}

QString HTableAuswahlSql(const QStringList& ordner) {
    QStringList zitiert;
    for (const QString& o : ordner)
        zitiert << SqlText(o);
    return QStringLiteral("SELECT Name, Ordner, Datenträger, Hash FROM Files WHERE (Name LIKE ") +
           SqlText(QStringLiteral(" %.pas ")) + QStringLiteral(" OR Name LIKE  ") +
           SqlText(QStringLiteral(" %.dfm ")) + QStringLiteral(") AND Name NOT LIKE ") +
           SqlText(QStringLiteral("%-2019%")) + QStringLiteral(" AND Name NOT LIKE ") +
           SqlText(QStringLiteral("%-2020%")) + QStringLiteral(" AND Name NOT LIKE ") +
           SqlText(QStringLiteral("%-alt%")) + QStringLiteral(" AND Name LIKE ") +
           SqlText(QStringLiteral(" Sicherhof%")) + QStringLiteral(" AND Ordner IN (") +
           zitiert.join(QStringLiteral(", ")) + u')';
}

QString HTableSucheSql(const QString& name, const QString& datentraeger, const QString& hash) {
    return QStringLiteral("SELECT Nam, Ordner, Hash FROM HTable WHERE Nam = ") + SqlText(name) +
           QStringLiteral(" AND Datenträger = ") + SqlText(datentraeger) +
           QStringLiteral(" AND Hash = ") + SqlText(hash);
}

QString HTableEinfuegenSql(const QString& name, const QString& ordner, const QString& datentraeger,
                           const QString& hash) {
    return QStringLiteral("INSERT INTO HTable VALUES ( ") + SqlText(name) + QStringLiteral(", ") +
           SqlText(ordner) + QStringLiteral(", ") + SqlText(datentraeger) + QStringLiteral(", ") +
           SqlText(hash) + QStringLiteral(", ") + SqlText(QString()) + QStringLiteral(") ");
}

QString HTableZeileSql(const QString& name, const QString& hash, const QString& datentraeger) {
    return QStringLiteral("SELECT * FROM HTable WHERE Nam = ") + SqlText(name) +
           QStringLiteral(" AND Hash = ") + SqlText(hash) + QStringLiteral(" AND Datenträger = ") +
           SqlText(datentraeger);
}

QString HTableOrdnerSql(const QString& h, const QString& hash) {
    return QStringLiteral("UPDATE HTable SET h = ") + SqlText(h) +
           QStringLiteral("\r\nWHERE Hash = ") + SqlText(hash);
}

bool HTableErzeugen(TEngineState& state, THTableDatenbank& db) {
    state.Log.ToMeldungen(QStringLiteral("Erzeuge HTable"));
    state.setSteuerelementeAktiv(false);
    // The setting is checked before the old table goes.
    const std::optional<QStringList> ordnerliste =
        FoldersListLesen(state.Einstellungen.FoldersList);
    if (!ordnerliste)
        return abbrechen(state, QStringLiteral("FoldersList ungültig: ") +
                                    state.Einstellungen.FoldersList);
    if (!db.ausfuehren(QStringLiteral("DROP TABLE IF EXISTS HTable ")) ||
        !db.ausfuehren(QStringLiteral("CREATE TABLE IF NOT EXISTS HTable (Nam Text, Ordner Text, "
                                      "Datenträger Text, Hash Text, h Text)")))
        return abbrechen(state, kKatalogfehler);
    const std::optional<QList<QStringList>> zeilen = db.abfragen(HTableAuswahlSql(*ordnerliste));
    if (!zeilen)
        return abbrechen(state, kKatalogfehler);

    int nummer = 0;
    for (const QStringList& zeile : *zeilen) {
        if (zeile.size() < 4)
            return abbrechen(state, kKatalogfehler);
        const QString& name = zeile[0];
        const QString& ordner = zeile[1];
        const QString& datentraeger = zeile[2];
        state.Log.ToLogN(91, QString::number(++nummer) + QStringLiteral(": ") + name +
                                 QStringLiteral("Ordner: ") + ordner + QStringLiteral("Hash: ") +
                                 zeile[3]);
        const QString pfad = ordner.trimmed() + name.trimmed();
        const std::optional<QString> hash = MD5(state, pfad);
        if (!hash) {
            state.Log.ToLogN(60, QStringLiteral("Nicht in HTable aufgenommen: ") + pfad);
            continue;
        }
        const std::optional<QList<QStringList>> vorhanden =
            db.abfragen(HTableSucheSql(name, datentraeger, *hash));
        if (!vorhanden)
            return abbrechen(state, kKatalogfehler);
        if (!vorhanden->isEmpty()) {
            state.Log.ToLogN(60, QStringLiteral("Bereits in HTable enthalten: ") + ordner + u'.' +
                                     name);
        } else {
            state.Log.ToLogN(60,
                             QStringLiteral("Nicht in HTable enthalten: ") + ordner + u'.' + name);
            if (!db.ausfuehren(HTableEinfuegenSql(name, ordner, datentraeger, *hash)))
                return abbrechen(state, kKatalogfehler);
        }
        const std::optional<QList<QStringList>> eintrag =
            db.abfragen(HTableZeileSql(name, *hash, datentraeger));
        if (!eintrag)
            return abbrechen(state, kKatalogfehler);
        const QString h =
            !eintrag->isEmpty() && eintrag->first().size() >= 5 ? eintrag->first()[4] : QString();
        if (h.contains(ordner))
            continue;
        const QString neu = h.isEmpty() ? ordner : h + QStringLiteral(", ") + ordner;
        if (!db.ausfuehren(HTableOrdnerSql(neu, *hash)))
            return abbrechen(state, kKatalogfehler);
    }
    state.Log.ToMeldungen(QStringLiteral("Habe HTable erzeugt"));
    state.setSteuerelementeAktiv(true);
    return true;
}

bool HTableLoeschen(TEngineState& state, THTableDatenbank& db) {
    state.Log.ToMeldungen(QStringLiteral("Lösche HTable"));
    if (!db.ausfuehren(QStringLiteral("DROP TABLE IF EXISTS HTable"))) {
        state.Log.ToMeldungen(QStringLiteral("HTable nicht gelöscht: ") + kKatalogfehler);
        return false;
    }
    state.Log.ToMeldungen(QStringLiteral("HTable gelöscht"));
    return true;
}
