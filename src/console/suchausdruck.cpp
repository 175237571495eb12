#include "console/suchausdruck.h"

#include "platform/germanformat.h"

#include <QRegularExpression>

namespace {

const QString kAn = QStringLiteral("an");
const QString kAus = QStringLiteral("aus");

QString anAus(bool b) {
    return b ? kAn : kAus;
}

// A radio index as the settings keep it; anything that is no index of the
// group gives its default.
template <class E> E indexLesen(const QString& text, E vorgabe, int anzahl) {
    bool ok = false;
    const int i = text.toInt(&ok);
    return ok && i >= 0 && i < anzahl ? E(i) : vorgabe;
}

template <class E> QString indexText(E wert) {
    return QString::number(int(wert));
}

// The parts of a comma list. A doubled comma is a comma of the text; empty
// parts (a comma at the end) stand for nothing and are left out. Blanks stay:
// "% urlaub %" is how whole words are found.
QStringList alternativen(const QString& liste) {
    QStringList teile;
    QString teil;
    for (qsizetype i = 0; i < liste.size(); ++i) {
        if (liste[i] != u',') {
            teil += liste[i];
        } else if (i + 1 < liste.size() && liste[i + 1] == u',') {
            teil += u',';
            ++i;
        } else {
            teile << teil;
            teil.clear();
        }
    }
    teile << teil;
    teile.removeAll(QString());
    return teile;
}

// "%part%" as a literal; an escaped part names its escape character.
QString enthaltenMuster(const QString& teil, bool escape) {
    const QString muster = Literal(u'%' + teil + u'%');
    return escape ? muster + QStringLiteral(" ESCAPE ") + Literal(QString(QChar(kEscapezeichen)))
                  : muster;
}

// Adds a term in parentheses to an accumulator, after the joining word.
void anhaengen(QString& akku, const QString& term, const QString& wort) {
    if (akku.isEmpty())
        akku = u'(' + term + u')';
    else
        akku += u' ' + wort + QStringLiteral(" (") + term + u')';
}

// A text of the window as a pattern on a column. A list starting with "*"
// (and more than the star) wants any of its parts, any other list all of them.
// The escape is decided once for the whole text, so every part of it gets it.
void musterAnhaengen(QString& akku, const QString& spalte, const QString& text,
                     const QString& wort) {
    if (text.isEmpty())
        return;
    const bool escape = HasSpecialChars(text);
    QString liste = escape ? WithEsc(text) : text;
    const bool oder = liste.size() > 1 && liste.startsWith(u'*');
    if (oder)
        liste.remove(0, 1);
    QStringList terme;
    for (const QString& teil : alternativen(liste))
        terme << spalte + QStringLiteral(" LIKE ") + enthaltenMuster(teil, escape);
    if (!terme.isEmpty())
        anhaengen(akku, terme.join(oder ? QStringLiteral(" OR ") : QStringLiteral(" AND ")), wort);
}

// By the index of the radio groups.
const char16_t* const kDatumsspalten[] = {u"DDatum", u"EDatum", u"ZDatum", u"ADatum"};
const char16_t* const kOrdnungen[] = {u" ORDER BY Name, DDatum, Größe",
                                      u" ORDER BY DDatum, Name, Größe",
                                      u" ORDER BY Größe, Name, DDatum", u""};

bool nurZiffern(const QString& s) {
    static const QRegularExpression ziffern(QStringLiteral("^[0-9]+$"));
    return ziffern.match(s).hasMatch();
}

std::optional<QString> katalogform(const QDate& d, const QTime& t) {
    if (!d.isValid() || !t.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("yyyy-MM-dd")) + u' ' + t.toString(QStringLiteral("HH:mm:ss"));
}

std::optional<int> zahl(const QString& s) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

QString zweistellig(const QString& s) {
    return s.size() == 1 ? u'0' + s : s;
}

// "d.m.[yy[yy]]" and "h[.m[.s]]" (or with ":"); what the time leaves out is
// filled with the filler.
std::optional<QString> datumMitZeit(const QString& s, const QDate& heute, const QTime& vorgabezeit,
                                    const QString& fueller) {
    const QString datumsteil = s.section(u' ', 0, 0);
    const QString zeitteil = s.section(u' ', 1);
    const QStringList d = datumsteil.split(u'.');
    if (d.size() != 3)
        return std::nullopt;
    QString jahr = d[2];
    if (jahr.isEmpty())
        jahr = QString::number(heute.year());
    else if (jahr.size() == 2)
        jahr = QStringLiteral("20") + jahr;
    if (jahr.size() != 4 || !nurZiffern(zweistellig(d[0])) || !nurZiffern(zweistellig(d[1])))
        return std::nullopt;
    const QDate datum(jahr.toInt(), zweistellig(d[1]).toInt(), zweistellig(d[0]).toInt());
    if (zeitteil.isEmpty())
        return katalogform(datum, vorgabezeit);
    QStringList z = zeitteil.split(QRegularExpression(QStringLiteral("[.:]")));
    if (z.size() > 3)
        return std::nullopt;
    while (z.size() < 3)
        z << fueller;
    int teile[3] = {};
    for (int i = 0; i < 3; ++i) {
        const QString teil = z[i].isEmpty() ? fueller : zweistellig(z[i]);
        if (teil.size() != 2 || !nurZiffern(teil))
            return std::nullopt;
        teile[i] = teil.toInt();
    }
    return katalogform(datum, QTime(teile[0], teile[1], teile[2]));
}

} // namespace

QStringList SuchfelderTexte(const TSuchfelder& f) {
    QStringList t{f.NameInc,  f.NameEx,      f.SchlagwortInc, f.SchlagwortEx, f.OrdnerInc,
                  f.OrdnerEx, f.DTraegerInc, f.DTraegerEx,    f.Ab,           f.Bis};
    for (const bool b : f.AttributInc)
        t << anAus(b);
    for (const bool b : f.AttributEx)
        t << anAus(b);
    t << indexText(f.Sortierung) << indexText(f.Datum) << indexText(f.Hash) << anAus(f.NurOrdner)
      << anAus(f.NurErsterFund) << anAus(f.Erweitert) << f.Bemerkung;
    return t;
}

TSuchfelder SuchfelderAusTexten(const QStringList& texte) {
    const auto feld = [&](int nummer) { return texte.value(nummer - 1); };
    TSuchfelder f;
    QString* text[] = {&f.NameInc,  &f.NameEx,      &f.SchlagwortInc, &f.SchlagwortEx, &f.OrdnerInc,
                       &f.OrdnerEx, &f.DTraegerInc, &f.DTraegerEx,    &f.Ab,           &f.Bis};
    for (int i = 0; i < 10; ++i)
        *text[i] = feld(i + 1);
    for (int i = 0; i < kAttributboxen; ++i) {
        f.AttributInc[i] = feld(11 + i) == kAn;
        f.AttributEx[i] = feld(16 + i) == kAn;
    }
    f.Sortierung = indexLesen(feld(21), TSortierung::Unsortiert, 4);
    f.Datum = indexLesen(feld(22), TDatumsspalte::Dateidatum, 4);
    f.Hash = indexLesen(feld(23), THashwahl::Ignorieren, 3);
    f.NurOrdner = feld(24) == kAn;
    f.NurErsterFund = feld(25) == kAn;
    f.Erweitert = feld(26) == kAn;
    f.Bemerkung = feld(27);
    return f;
}

namespace {

QStringList zehnTexte(const TSuchfelder& f) {
    return SuchfelderTexte(f).mid(0, 10);
}

bool einAttribut(const TSuchfelder& f) {
    for (int i = 0; i < kAttributboxen; ++i)
        if (f.AttributInc[i] || f.AttributEx[i])
            return true;
    return false;
}

bool auswahlGesetzt(const TSuchfelder& f) {
    return einAttribut(f) || f.Hash != THashwahl::Ignorieren ||
           f.Sortierung != TSortierung::Unsortiert || f.Datum != TDatumsspalte::Dateidatum;
}

} // namespace

bool KriteriumGesetzt(const TSuchfelder& f) {
    for (const QString& t : zehnTexte(f))
        if (!t.trimmed().isEmpty())
            return true;
    return auswahlGesetzt(f);
}

bool SuchfelderBelegt(const TSuchfelder& f) {
    for (const QString& t : zehnTexte(f))
        if (!t.isEmpty())
            return true;
    return auswahlGesetzt(f) || f.NurOrdner || f.NurErsterFund || f.Erweitert;
}

QString Literal(const QString& inhalt) {
    return u'"' + QString(inhalt).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

bool HasSpecialChars(const QString& text) {
    return text.contains(u'%') || text.contains(u'_');
}

QString WithEsc(const QString& text) {
    QString s;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == kEscapezeichen)
            s += QChar(kEscapezeichen);
        s += c;
    }
    return s;
}

std::optional<QString> DatumsgrenzeBilden(const QString& text, bool bis, const QDateTime& jetzt) {
    const QTime vorgabezeit = bis ? QTime(23, 59, 59) : QTime(0, 0, 0);
    const QString fueller = bis ? QStringLiteral("59") : QStringLiteral("00");
    const QDate heute = jetzt.date();
    QString s = text.trimmed();
    while (s.contains(QStringLiteral("  ")))
        s.replace(QStringLiteral("  "), QStringLiteral(" "));

    const qsizetype punkte = s.count(u'.');
    const qsizetype doppelpunkte = s.count(u':');
    if (punkte == 1 || punkte > 2 || doppelpunkte >= 3)
        return std::nullopt;
    if (punkte > 0 && doppelpunkte > 0 && s.indexOf(u':') < s.indexOf(u'.'))
        return std::nullopt;
    if (doppelpunkte == 1)
        s += u':' + fueller;
    if (s.count(u':') == 2 && punkte == 0)
        s = platform::formatDate(heute) + u' ' + s;

    if (s == QStringLiteral("*"))
        return katalogform(heute, vorgabezeit);
    if (s.startsWith(QStringLiteral("--"))) {
        const std::optional<int> minuten = zahl(s.mid(2));
        if (!minuten)
            return std::nullopt;
        const QDateTime t = jetzt.addSecs(-60LL * *minuten);
        return katalogform(t.date(), t.time());
    }
    if (s.startsWith(u'-')) {
        const std::optional<int> tage = zahl(s.mid(1));
        if (!tage)
            return std::nullopt;
        return katalogform(heute.addDays(-*tage), vorgabezeit);
    }
    if (nurZiffern(s)) {
        QString jahr = zweistellig(s);
        if (jahr.size() == 2)
            jahr = QStringLiteral("20") + jahr;
        if (jahr.size() != 4)
            return std::nullopt;
        return bis ? katalogform(QDate(jahr.toInt(), 12, 31), QTime(23, 59, 59))
                   : katalogform(QDate(jahr.toInt(), 1, 1), QTime(0, 0, 0));
    }
    for (const QChar c : s)
        if (!QStringLiteral("0123456789 .:").contains(c))
            return std::nullopt;
    return datumMitZeit(s, heute, vorgabezeit, fueller);
}

TSuchbefehl SuchbefehlBilden(const TSuchfelder& f, const QDateTime& jetzt) {
    if (!KriteriumGesetzt(f))
        return {TSuchfehler::KeinKriterium, {}, {}};
    const QString und = QStringLiteral("AND");
    const QString oder = QStringLiteral("OR");
    QString inc;
    QString ex;
    const std::pair<const QString*, const char16_t*> texte[] = {{&f.NameInc, u"Name"},
                                                                {&f.NameEx, u"Name"},
                                                                {&f.SchlagwortInc, u"Schlagwörter"},
                                                                {&f.SchlagwortEx, u"Schlagwörter"},
                                                                {&f.OrdnerInc, u"Ordner"},
                                                                {&f.OrdnerEx, u"Ordner"},
                                                                {&f.DTraegerInc, u"Datenträger"},
                                                                {&f.DTraegerEx, u"Datenträger"}};
    for (int i = 0; i < 8; ++i) {
        const bool ausschliessen = i % 2 == 1;
        musterAnhaengen(ausschliessen ? ex : inc, QString::fromUtf16(texte[i].second),
                        *texte[i].first, ausschliessen ? oder : und);
    }

    const QString spalte = QString::fromUtf16(kDatumsspalten[int(f.Datum)]);
    const std::pair<QString, bool> grenzen[] = {{f.Ab.trimmed(), false}, {f.Bis.trimmed(), true}};
    for (const auto& [text, bis] : grenzen) {
        if (text.isEmpty())
            continue;
        const std::optional<QString> wert = DatumsgrenzeBilden(text, bis, jetzt);
        if (!wert)
            return {TSuchfehler::DatumFalsch, {}, {}};
        anhaengen(
            inc, spalte + (bis ? QStringLiteral(" <= '") : QStringLiteral(" >= '")) + *wert + u'\'',
            und);
    }

    for (int i = 0; i < kAttributboxen; ++i) {
        const QString buchstabe(QChar(kAttributbuchstaben[i]));
        if (f.AttributInc[i])
            musterAnhaengen(inc, QStringLiteral("Attribs"), buchstabe, und);
        if (f.AttributEx[i])
            musterAnhaengen(ex, QStringLiteral("Attribs"), buchstabe, oder);
    }
    if (f.Hash == THashwahl::NurMitHash)
        anhaengen(inc, QStringLiteral("Hash <> ") + Literal({}), und);
    else if (f.Hash == THashwahl::NurOhneHash)
        anhaengen(inc, QStringLiteral("Hash = ") + Literal({}), und);

    TSuchbefehl b;
    b.Suchbefehl_1 = inc;
    if (!ex.isEmpty())
        b.Suchbefehl_1 +=
            (inc.isEmpty() ? QStringLiteral(" NOT (") : QStringLiteral(" AND NOT (")) + ex + u')';
    b.Suchbefehl_2 = QString::fromUtf16(kOrdnungen[int(f.Sortierung)]);
    return b;
}

QString SuchfehlerTitel() {
    return QStringLiteral("Eingabefehler");
}

QString SuchfehlerText(TSuchfehler fehler) {
    switch (fehler) {
    case TSuchfehler::KeinKriterium:
        return QStringLiteral("Kein Auswahlkriterum gesetzt\r\n\r\nBitte wählen Sie eine "
                              "Sortierung aus, wählen\r\nSie mindestens ein Attribut, setzen "
                              "Sie\r\neine Hash-Option oder geben Sie mindestens\r\nein "
                              "Suchkriterium an.");
    case TSuchfehler::DatumFalsch:
        return QStringLiteral("Datumseingabe nicht korrekt.\r\nKlicken Sie auf \"Hilfe\", "
                              "um\r\ndie Formatvorschrift zu öffnen.");
    case TSuchfehler::Keiner:
        break;
    }
    return {};
}

QString Suchanweisung(const TSuchbefehl& befehl, bool nurErsterFund, bool nurOrdner,
                      bool ausfuehrlich) {
    QString s = QStringLiteral("SELECT ");
    if (nurErsterFund)
        s += QStringLiteral("DISTINCT ");
    if (nurOrdner)
        s += QStringLiteral("Ordner ");
    else if (ausfuehrlich)
        s += QStringLiteral("Name, Größe, Datenträger, Ordner, DDatum, EDatum, ZDatum, ADatum, "
                            "Rechner, Schlagwörter, Attribs, Hash ");
    else
        s += QStringLiteral("Name, Schlagwörter, Größe, Datenträger, DDatum, Ordner ");
    s += QStringLiteral("FROM Files ");
    if (befehl.Suchbefehl_1.isEmpty())
        s += QStringLiteral("\r\n");
    else
        s += QStringLiteral("\r\nWHERE \r\n") + befehl.Suchbefehl_1;
    return s + befehl.Suchbefehl_2;
}

QString Globalsuchanweisung(const QString& text) {
    const QString t = text.toLower();
    const bool escape = HasSpecialChars(t);
    const QString muster = enthaltenMuster(escape ? WithEsc(t) : t, escape);
    return QStringLiteral("SELECT * FROM Files WHERE name LIKE ") + muster +
           QStringLiteral(" OR ordner LIKE ") + muster + QStringLiteral(" OR Schlagwörter LIKE ") +
           muster + u' ';
}
