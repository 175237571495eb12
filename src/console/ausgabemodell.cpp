#include "console/ausgabemodell.h"

#include "core/enginestate.h"
#include "platform/germanformat.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The name the row id is read under; no catalog column is called so.
const QString kRowidSpalte = QStringLiteral("Sicherhof_Rowid");

QString ohneSchluss(QString sql) {
    sql = sql.trimmed();
    while (sql.endsWith(u';'))
        sql = sql.left(sql.size() - 1).trimmed();
    return sql;
}

// A statement whose rows each come from one row of one table can read that
// row's id beside them; grouped, distinct or combined rows have none (a join
// or a subquery fails to prepare and falls back to the values).
QString mitRowid(const QString& sql) {
    static const QRegularExpression einfach(QStringLiteral("^\\s*SELECT\\s+(?!DISTINCT\\b|ALL\\b)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression zusammengefasst(
        QStringLiteral("\\b(GROUP\\s+BY|UNION|INTERSECT|EXCEPT|COUNT|SUM|MIN|MAX|AVG|TOTAL)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = einfach.match(sql);
    if (!m.hasMatch() || zusammengefasst.match(sql).hasMatch())
        return {};
    return sql.left(m.capturedEnd()) + QStringLiteral("rowid AS ") + kRowidSpalte +
           QStringLiteral(", ") + sql.mid(m.capturedEnd());
}

// A statement as a subquery; the line break ends a comment it may close with.
QString umhuellt(const QString& sql) {
    return u'(' + sql + QStringLiteral("\n)");
}

bool istDatumsspalte(const QString& name) {
    return name.compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0 ||
           name.mid(1, 5).compare(QLatin1String("Datum"), Qt::CaseInsensitive) == 0;
}

bool istGroessenspalte(const QString& name) {
    for (const char* g : {"Größe", "Belegt", "Frei"})
        if (name.compare(QString::fromUtf8(g), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool istGanzzahl(const QVariant& wert) {
    return wert.typeId() == QMetaType::LongLong || wert.typeId() == QMetaType::Int;
}

// Builds a record in place: the columns one after another into s with a
// TAB between them, each trimmed where it was written.
class TRecordBau {
public:
    // hoechstens: at least the UTF-16 units all columns together may take.
    TRecordBau(TRowRecord& r, qsizetype hoechstens) : r_(r) {
        r_.s = QString(hoechstens + qsizetype(r_.felder.size()) - 1, Qt::Uninitialized);
        anfang_ = ende_ = r_.s.data();
    }
    ~TRecordBau() { r_.s.truncate(ende_ - anfang_); }
    TRecordBau(const TRecordBau&) = delete;
    TRecordBau& operator=(const TRecordBau&) = delete;

    // schreiben(QChar* ziel) writes the column's text there and returns its end.
    template <typename F> void Feld(size_t i, F schreiben) {
        if (i > 0)
            *ende_++ = u'\t';
        QChar* von = ende_;
        QChar* bis = schreiben(von);
        QChar* a = von;
        while (a < bis && a->isSpace())
            ++a;
        while (bis > a && (bis - 1)->isSpace())
            --bis;
        if (a > von)
            std::copy(a, bis, von);
        ende_ = von + (bis - a);
        r_.felder[i] = {int(von - anfang_), int(ende_ - von)};
    }

private:
    TRowRecord& r_;
    QChar* anfang_ = nullptr;
    QChar* ende_ = nullptr;
};

// Spaces and control characters that trimming drops; bytes of these are
// never part of a longer UTF-8 sequence.
bool asciiRand(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace

void TAusgabeModell::recordAusWerten(TRowRecord& r, const QVariantList& zeile) const {
    std::array<QString, 12> texte;
    qsizetype laenge = 0;
    for (size_t i = 0; i < feldplaetze_.size(); ++i)
        if (feldplaetze_[i] >= 0) {
            texte[i] = zeile.value(feldplaetze_[i]).toString();
            laenge += texte[i].size();
        }
    TRecordBau bau(r, laenge);
    for (size_t i = 0; i < texte.size(); ++i)
        bau.Feld(i,
                 [&](QChar* ziel) { return std::copy(texte[i].cbegin(), texte[i].cend(), ziel); });
}

void TAusgabeModell::recordAusAnweisung(TRowRecord& r, const TSqlAnweisung& a) const {
    std::array<QByteArrayView, 12> texte;
    qsizetype laenge = 0;
    for (size_t i = 0; i < feldplaetze_.size(); ++i)
        if (feldplaetze_[i] >= 0) {
            QByteArrayView t = a.utf8(feldplaetze_[i]);
            while (!t.isEmpty() && asciiRand(t.front()))
                t = t.sliced(1);
            while (!t.isEmpty() && asciiRand(t.back()))
                t.chop(1);
            texte[i] = t;
            // A UTF-8 byte never makes more than one UTF-16 unit.
            laenge += t.size();
        }
    // Every column on its own: a broken sequence at the end of one must not
    // reach into the next, and a byte order mark is a character of the name.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    TRecordBau bau(r, laenge);
    for (size_t i = 0; i < texte.size(); ++i)
        bau.Feld(i, [&](QChar* ziel) { return utf8.appendToBuffer(ziel, texte[i]); });
}

QString BytesMeldung(TLog& log, const QString& text) {
    QString ziffern = text;
    ziffern.remove(u'.').remove(u',');
    bool ok = false;
    qint64 wert = ziffern.trimmed().toLongLong(&ok);
    if (!ok) {
        log.ToLog(QStringLiteral("Stringfehler in BytesMeldung: \"") + text + u'"');
        platform::beep();
        wert = -1;
    }
    const auto einheit = [&](double teiler, const char* name) {
        return platform::germanLocale().toString(double(wert) / teiler, 'f', 1) + u' ' +
               QLatin1String(name) + u' ';
    };
    constexpr double kKB = 1024.0;
    if (wert >= (qint64(1) << 40))
        return einheit(kKB * kKB * kKB * kKB, "TB");
    if (wert >= (qint64(1) << 30))
        return einheit(kKB * kKB * kKB, "GB");
    if (wert >= (qint64(1) << 20))
        return einheit(kKB * kKB, "MB");
    if (wert >= 1024)
        return einheit(kKB, "KB");
    return QString::number(wert) + QStringLiteral(" Bytes");
}

TAusgabeModell::TAusgabeModell(TKatalog& katalog, QObject* parent)
    : QAbstractTableModel(parent), katalog_(katalog) {}

SqlErgebnis<void> TAusgabeModell::Zeigen(const QString& sql) {
    beginResetModel();
    sql_ = ohneSchluss(sql);
    alleGewaehlt_ = false;
    ausnahmen_.clear();
    const SqlErgebnis<void> e = laden();
    endResetModel();
    return e;
}

SqlErgebnis<void> TAusgabeModell::Auffrischen() {
    beginResetModel();
    const SqlErgebnis<void> e = laden();
    endResetModel();
    return e;
}

void TAusgabeModell::Schliessen() {
    beginResetModel();
    offen_ = false;
    sql_.clear();
    lesesql_.clear();
    spalten_.clear();
    zeilen_ = 0;
    fenster_.clear();
    alleGewaehlt_ = false;
    ausnahmen_.clear();
    vorratVergessen();
    endResetModel();
}

SqlErgebnis<void> TAusgabeModell::laden() {
    offen_ = false;
    spalten_.clear();
    zeilen_ = 0;
    fenster_.clear();
    hatRowid_ = false;
    vorratVergessen();
    lesesql_ = sql_;
    TSqlVerbindung& db = katalog_.Base();
    const QString rowidSql = mitRowid(sql_);
    SqlErgebnis<TSqlAnweisung> a = db.vorbereiten(rowidSql);
    if (!rowidSql.isEmpty() && a.ok()) {
        hatRowid_ = true;
        lesesql_ = rowidSql;
    } else {
        a = db.vorbereiten(sql_);
        if (!a.ok())
            return a.fehler();
    }
    if (a.value().spaltenanzahl() == 0) {
        // Nothing to show: the statement changes rows.
        const SqlErgebnis<void> aus = a.value().ausfuehren();
        hatRowid_ = false;
        return aus;
    }
    for (int i = erste(); i < a.value().spaltenanzahl(); ++i)
        spalten_ << a.value().spaltenname(i);
    static const char* const kFelder[] = {"Name",    "Größe",        "DatenTräger", "Ordner",
                                          "DDatum",  "EDatum",       "ZDatum",      "ADatum",
                                          "Rechner", "SchlagWörter", "Attribs",     "Hash"};
    for (size_t i = 0; i < feldplaetze_.size(); ++i) {
        const int spalte = Spalte(QString::fromUtf8(kFelder[i]));
        feldplaetze_[i] = spalte < 0 ? -1 : spalte + erste();
    }

    SqlErgebnis<TSqlAnweisung> zaehlen =
        db.vorbereiten(QStringLiteral("SELECT COUNT(*) FROM ") + umhuellt(sql_));
    umhuellbar_ = zaehlen.ok();
    qint64 anzahl = 0;
    // A search the console has just read through is not read once more.
    if (const std::optional<qint64> gemerkt = db.gemerkteZeilenzahl(sql_)) {
        anzahl = *gemerkt;
    } else if (umhuellbar_) {
        const SqlErgebnis<bool> s = zaehlen.value().schritt();
        if (!s.ok())
            return s.fehler();
        anzahl = zaehlen.value().zahl(0);
    } else {
        // A statement that cannot be nested (PRAGMA): counted by reading it
        // through, holding nothing.
        for (;; ++anzahl) {
            const SqlErgebnis<bool> s = a.value().schritt();
            if (!s.ok())
                return s.fehler();
            if (!s.value())
                break;
        }
    }
    db.zeilenzahlMerken(sql_, anzahl);
    zeilen_ = int(std::min<qint64>(anzahl, std::numeric_limits<int>::max()));
    offen_ = true;
    return {};
}

const TAusgabeModell::TFenster* TAusgabeModell::fenster(int zeile) const {
    if (zeile < 0 || zeile >= zeilen_)
        return nullptr;
    for (qsizetype i = 0; i < fenster_.size(); ++i) {
        const TFenster& f = fenster_[i];
        if (zeile >= f.anfang && zeile < f.anfang + f.zeilen.size()) {
            if (i > 0)
                fenster_.move(i, 0);
            return &fenster_.first();
        }
    }
    TFenster neu;
    neu.anfang = zeile - zeile % kFenstergroesse;
    SqlErgebnis<TSqlAnweisung> a = katalog_.Base().vorbereiten(
        umhuellbar_ ? QStringLiteral("SELECT * FROM ") + umhuellt(lesesql_) +
                          QStringLiteral(" LIMIT :n OFFSET :o")
                    : lesesql_);
    if (!a.ok())
        return nullptr;
    if (umhuellbar_) {
        a.value().binden(QStringLiteral("n"), kFenstergroesse);
        a.value().binden(QStringLiteral("o"), neu.anfang);
    } else {
        for (int i = 0; i < neu.anfang; ++i) {
            const SqlErgebnis<bool> s = a.value().schritt();
            if (!s.ok() || !s.value())
                return nullptr;
        }
    }
    while (neu.zeilen.size() < kFenstergroesse) {
        const SqlErgebnis<bool> s = a.value().schritt();
        if (!s.ok() || !s.value())
            break;
        QVariantList z;
        z.reserve(a.value().spaltenanzahl());
        for (int i = 0; i < a.value().spaltenanzahl(); ++i)
            z << a.value().wert(i);
        neu.zeilen << z;
    }
    if (zeile >= neu.anfang + neu.zeilen.size())
        return nullptr; // rows removed behind the grid's back
    constexpr qsizetype kFensterBehalten = 3;
    fenster_.prepend(std::move(neu));
    if (fenster_.size() > kFensterBehalten)
        fenster_.removeLast();
    return &fenster_.first();
}

int TAusgabeModell::Spalte(const QString& name) const {
    for (qsizetype i = 0; i < spalten_.size(); ++i)
        if (spalten_[i].compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

QVariant TAusgabeModell::Wert(int zeile, int spalte) const {
    const TFenster* f = fenster(zeile);
    if (!f || spalte < 0 || spalte >= spalten_.size())
        return {};
    return f->zeilen[zeile - f->anfang].value(spalte + erste());
}

QString TAusgabeModell::Text(int zeile, const QString& spaltenname) const {
    const int spalte = Spalte(spaltenname);
    return spalte < 0 ? QString() : Wert(zeile, spalte).toString().trimmed();
}

QString TAusgabeModell::schluessel(const QVariantList& zeile) const {
    if (hatRowid_)
        return zeile.value(0).toString();
    QStringList teile;
    teile.reserve(zeile.size());
    for (const QVariant& v : zeile)
        teile << (v.isNull() ? QStringLiteral("\x01") : v.toString());
    return teile.join(u'\x1f');
}

QString TAusgabeModell::schluessel(int zeile) const {
    const TFenster* f = fenster(zeile);
    return f ? schluessel(f->zeilen[zeile - f->anfang]) : QString();
}

bool TAusgabeModell::istGewaehlt(const QString& s) const {
    return alleGewaehlt_ != ausnahmen_.contains(s);
}

bool TAusgabeModell::Gewaehlt(int zeile) const {
    const QString s = schluessel(zeile);
    return !s.isNull() && istGewaehlt(s);
}

void TAusgabeModell::SetGewaehlt(int zeile, bool gewaehlt) {
    const QString s = schluessel(zeile);
    if (s.isNull() || istGewaehlt(s) == gewaehlt)
        return;
    if (ausnahmen_.contains(s))
        ausnahmen_.remove(s);
    else
        ausnahmen_.insert(s);
    Q_EMIT dataChanged(index(zeile, 0), index(zeile, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, zeile, zeile);
}

void TAusgabeModell::alleZeilenGeaendert() {
    if (zeilen_ > 0 && !spalten_.isEmpty()) {
        Q_EMIT dataChanged(index(0, 0), index(zeilen_ - 1, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, 0, zeilen_ - 1);
    }
}

void TAusgabeModell::AlleWaehlen() {
    alleGewaehlt_ = true;
    ausnahmen_.clear();
    alleZeilenGeaendert();
}

void TAusgabeModell::AuswahlLeeren() {
    alleGewaehlt_ = false;
    ausnahmen_.clear();
    alleZeilenGeaendert();
}

qint64 TAusgabeModell::AnzahlGewaehlt() const {
    return alleGewaehlt_ ? std::max<qint64>(0, zeilen_ - ausnahmen_.size()) : ausnahmen_.size();
}

bool TAusgabeModell::GetString(TRowRecord& record, bool first, int aktuelleZeile,
                               int* zeilennummer) {
    TLog& log = katalog_.State().Log;
    // Built only when the level writes it: the walk calls this for every row.
    const bool spur = 5 >= log.LogMindestWertEff;
    log.ToLogN(5, QStringLiteral("GetString"));
    if (first) {
        laufRowids_.clear();
        laufZeilen_.clear();
        laufNummern_.clear();
        laufIndex_ = 0;
        vorrat_.clear();
        vorratAnfang_ = vorratEnde_ = 0;
        if (AnzahlGewaehlt() == 0) {
            const TFenster* f = fenster(aktuelleZeile);
            if (f) {
                const QVariantList& z = f->zeilen[aktuelleZeile - f->anfang];
                if (hatRowid_)
                    laufRowids_ << z.value(0).toLongLong();
                else
                    laufZeilen_ << z;
                laufNummern_ << aktuelleZeile;
            }
        } else if (offen_) {
            // The chosen rows as they stand now, in the grid's order; only
            // the identity of each is kept. With every row chosen there is
            // nothing to look up.
            const bool alle = alleGewaehlt_ && ausnahmen_.isEmpty();
            if (hatRowid_)
                laufRowids_.reserve(AnzahlGewaehlt());
            laufNummern_.reserve(AnzahlGewaehlt());
            SqlErgebnis<TSqlAnweisung> a = katalog_.Base().vorbereiten(
                inRowidFolge()
                    ? QStringLiteral("SELECT ") + kRowidSpalte + QStringLiteral(" FROM ") +
                          umhuellt(lesesql_) + QStringLiteral(" ORDER BY ") + kRowidSpalte
                    : lesesql_);
            for (int nummer = 0; a.ok(); ++nummer) {
                const SqlErgebnis<bool> s = a.value().schritt();
                if (!s.ok() || !s.value())
                    break;
                if (hatRowid_) {
                    const qint64 id = a.value().zahl(0);
                    if (!alle && !istGewaehlt(QString::number(id)))
                        continue;
                    laufRowids_ << id;
                } else {
                    QVariantList z;
                    for (int i = 0; i < a.value().spaltenanzahl(); ++i)
                        z << a.value().wert(i);
                    if (!alle && !istGewaehlt(schluessel(z)))
                        continue;
                    laufZeilen_ << z;
                }
                laufNummern_ << nummer;
            }
        }
        log.ToLogN(5, QStringLiteral("Selected: ") + QString::number(laufNummern_.size()));
    }
    record = TRowRecord();
    bool gefunden = false;
    while (!gefunden && laufIndex_ < laufNummern_.size()) {
        const qsizetype i = laufIndex_++;
        if (spur)
            log.ToLogN(5, QStringLiteral("BMIndex jetzt ") + QString::number(i));
        if (!hatRowid_) {
            recordAusWerten(record, laufZeilen_[i]);
            gefunden = true;
        } else {
            // Read as it is now: a row deleted since the walk began is
            // skipped.
            if (i < vorratAnfang_ || i >= vorratEnde_ ||
                vorratStand_ != katalog_.Base().eigeneAenderungen())
                if (!vorratLaden(i).ok())
                    break;
            const qint64 id = laufRowids_[i];
            const auto it =
                std::lower_bound(vorrat_.begin(), vorrat_.end(), id,
                                 [](const TVorratZeile& z, qint64 id) { return z.id < id; });
            if (it != vorrat_.end() && it->id == id && !it->genommen) {
                record = std::move(it->record);
                it->genommen = true;
                gefunden = true;
            }
        }
        if (gefunden && zeilennummer)
            *zeilennummer = laufNummern_[i];
    }
    if (!gefunden)
        return false;
    if (record.Nam().isEmpty())
        log.ToLogN(5, QStringLiteral("GetString liefert Leerstring"));
    return true;
}

bool TAusgabeModell::inRowidFolge() const {
    if (!hatRowid_ || !umhuellbar_)
        return false;
    // One scan of one table with neither index nor sorting: SQLite walks
    // the table's tree, in ascending row ids unless told to turn round.
    TSqlVerbindung& db = katalog_.Base();
    const SqlErgebnis<qint64> umgekehrt =
        db.zahlLesen(QStringLiteral("PRAGMA reverse_unordered_selects"));
    if (!umgekehrt.ok() || umgekehrt.value() != 0)
        return false;
    SqlErgebnis<TSqlAnweisung> plan =
        db.vorbereiten(QStringLiteral("EXPLAIN QUERY PLAN ") + lesesql_);
    if (!plan.ok() || plan.value().spaltenanzahl() < 4)
        return false;
    static const QRegularExpression tabellenlauf(QStringLiteral("^SCAN [^ ]+$"));
    int schritte = 0;
    bool lauf = false;
    for (;;) {
        const SqlErgebnis<bool> s = plan.value().schritt();
        if (!s.ok())
            return false;
        if (!s.value())
            break;
        ++schritte;
        lauf = tabellenlauf.match(plan.value().text(3)).hasMatch();
    }
    return schritte == 1 && lauf;
}

void TAusgabeModell::vorratVergessen() {
    laufSuche_.reset();
    laufBereich_.reset();
    vorrat_.clear();
    vorratAnfang_ = vorratEnde_ = 0;
}

SqlErgebnis<void> TAusgabeModell::vorratLaden(qsizetype ab) {
    constexpr qsizetype kVorrat = kVorratgroesse;
    TSqlVerbindung& db = katalog_.Base();
    vorrat_.clear();
    vorrat_.reserve(size_t(kVorrat));
    vorratAnfang_ = vorratEnde_ = ab;
    const qsizetype ende = std::min(ab + kVorrat, laufRowids_.size());
    // Ids that rise within a narrow range (every row of a table in its own
    // order) are read as that range, in one pass; others one by one.
    bool steigend = true;
    for (qsizetype i = ab + 1; i < ende && steigend; ++i)
        steigend = laufRowids_[i] > laufRowids_[i - 1];
    const bool bereich =
        steigend && ende > ab && laufRowids_[ende - 1] - laufRowids_[ab] < 2 * kVorrat;
    std::optional<TSqlAnweisung>& vorbereitet = bereich ? laufBereich_ : laufSuche_;
    if (!vorbereitet) {
        SqlErgebnis<TSqlAnweisung> neu =
            db.vorbereiten(QStringLiteral("SELECT * FROM ") + umhuellt(lesesql_) +
                           QStringLiteral(" WHERE ") + kRowidSpalte +
                           (bereich ? QStringLiteral(" BETWEEN :von AND :bis")
                                    : QStringLiteral(" IN (SELECT value FROM json_each(:ids))")));
        if (!neu.ok())
            return neu.fehler();
        vorbereitet = std::move(neu.value());
    }
    TSqlAnweisung& a = *vorbereitet;
    if (bereich) {
        a.binden(QStringLiteral("von"), laufRowids_[ab]);
        a.binden(QStringLiteral("bis"), laufRowids_[ende - 1]);
    } else {
        QByteArray ids = "[";
        for (qsizetype i = ab; i < ende; ++i) {
            if (i > ab)
                ids += ',';
            ids += QByteArray::number(laufRowids_[i]);
        }
        ids += ']';
        a.binden(QStringLiteral("ids"), QString::fromLatin1(ids));
    }
    for (;;) {
        const SqlErgebnis<bool> s = a.schritt();
        if (!s.ok()) {
            a.zuruecksetzen();
            return s.fehler();
        }
        if (!s.value())
            break;
        // As text straight away: the row's values are not kept.
        TVorratZeile& z = vorrat_.emplace_back();
        z.id = a.zahl(0);
        recordAusAnweisung(z.record, a);
    }
    const auto vorZeile = [](const TVorratZeile& x, const TVorratZeile& y) { return x.id < y.id; };
    if (!std::is_sorted(vorrat_.begin(), vorrat_.end(), vorZeile))
        std::sort(vorrat_.begin(), vorrat_.end(), vorZeile);
    // Reset at once: a statement left open would keep the catalog from
    // changing its tables meanwhile.
    a.zuruecksetzen();
    vorratEnde_ = ende;
    vorratStand_ = db.eigeneAenderungen();
    return {};
}

void TAusgabeModell::SetPraezis(bool praezis) {
    praezis_ = praezis;
    alleZeilenGeaendert();
}

void TAusgabeModell::SetZeilenfarben(quint32 gerade, quint32 ungerade) {
    gerade_ = gerade;
    ungerade_ = ungerade;
    alleZeilenGeaendert();
}

QString TAusgabeModell::Anzeige(int zeile, int spalte) const {
    return Anzeige(spalte, Wert(zeile, spalte));
}

SqlErgebnis<void>
TAusgabeModell::Durchlaufen(const std::function<void(const QVariantList& werte)>& f) const {
    if (!offen_)
        return {};
    SqlErgebnis<TSqlAnweisung> a = katalog_.Base().vorbereiten(lesesql_);
    if (!a.ok())
        return a.fehler();
    QVariantList werte;
    for (;;) {
        const SqlErgebnis<bool> s = a.value().schritt();
        if (!s.ok())
            return s.fehler();
        if (!s.value())
            return {};
        werte.clear();
        for (int i = erste(); i < a.value().spaltenanzahl(); ++i)
            werte << a.value().wert(i);
        f(werte);
    }
}

QString TAusgabeModell::Anzeige(int spalte, const QVariant& wert) const {
    if (wert.isNull() || spalte < 0 || spalte >= spalten_.size())
        return {};
    const QString& name = spalten_[spalte];
    if (istDatumsspalte(name)) {
        const QString t = wert.toString().trimmed();
        // Only the catalog form turns; a date already shown stays.
        return t.size() >= 10 && t[4] == u'-' ? XDateTimeStr(t) : wert.toString();
    }
    if (praezis_)
        return istGanzzahl(wert) ? platform::formatThousands(wert.toLongLong()) : wert.toString();
    if (istGroessenspalte(name))
        return BytesMeldung(katalog_.State().Log, wert.toString());
    return wert.toString();
}

int TAusgabeModell::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : zeilen_;
}

int TAusgabeModell::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(spalten_.size());
}

QVariant TAusgabeModell::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int zeile = index.row();
    switch (role) {
    case Qt::DisplayRole:
        return Anzeige(zeile, index.column());
    case Qt::CheckStateRole:
        if (index.column() == 0)
            return Gewaehlt(zeile) ? Qt::Checked : Qt::Unchecked;
        return {};
    case kGewaehltRolle:
        return Gewaehlt(zeile);
    case kFarbrolle:
        if (zellfarbe_)
            if (const std::optional<quint32> f = zellfarbe_(zeile, index.column()))
                return *f;
        return zeile % 2 == 0 ? gerade_ : ungerade_;
    default:
        return {};
    }
}

bool TAusgabeModell::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    SetGewaehlt(index.row(), value.toInt() == Qt::Checked);
    return true;
}

QVariant TAusgabeModell::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return spalten_.value(section);
}

Qt::ItemFlags TAusgabeModell::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}
