#include "console/konsole.h"

#include "catalog/katalogdateien.h"
#include "catalogdb/katalog.h"
#include "core/enginestate.h"
#include "keywords/schlagworttext.h"
#include "platform/dialogport.h"
#include "platform/germanformat.h"
#include "platform/textfiles.h"

namespace {

const QString kBereit = QStringLiteral("Bereit");
const QString kBitteWarten = QStringLiteral("Bitte warten");
// What an inverted statement without WHERE gets: it selects no row, and the
// next inversion takes it off again.
const QString kKeineZeile = QStringLiteral("WHERE NOT (1=1)");

bool wortzeichen(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Position of a keyword in a statement, without case, outside string
// literals and at a word start; with obersteEbene only outside parentheses
// (a subquery's ORDER BY is not the statement's). -1 when missing.
qsizetype finde(const QString& s, const QString& wort, bool obersteEbene = false,
                qsizetype ab = 0) {
    QChar literal;
    int tiefe = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!literal.isNull()) {
            if (c == literal)
                literal = QChar();
            continue;
        }
        if (i >= ab && (!obersteEbene || tiefe <= 0) && (i == 0 || !wortzeichen(s.at(i - 1))) &&
            QStringView(s).mid(i).startsWith(wort, Qt::CaseInsensitive))
            return i;
        if (c == u'\'' || c == u'"')
            literal = c;
        else if (c == u'(')
            ++tiefe;
        else if (c == u')')
            --tiefe;
    }
    return -1;
}

// Line ends become blanks and runs of blanks one, but not inside literals: a
// search for "a  b" keeps its two blanks.
QString normalisiert(const QString& statement) {
    QString s;
    s.reserve(statement.size());
    QChar literal;
    for (QChar c : statement) {
        if (literal.isNull()) {
            if (c == u'\r' || c == u'\n')
                c = u' ';
            if (c == u' ' && s.endsWith(u' '))
                continue;
            if (c == u'\'' || c == u'"')
                literal = c;
        } else if (c == literal) {
            literal = QChar();
        }
        s.append(c);
    }
    return s;
}

qsizetype gruppeOderOrdnung(const QString& s, qsizetype ab) {
    const qsizetype g = finde(s, QStringLiteral("group by"), true, ab);
    return g >= 0 ? g : finde(s, QStringLiteral("order by"), true, ab);
}

TAnsicht ergebnisart(const QString& statement, const QStringList& spalten) {
    if (spalten.contains(QStringLiteral("Frei"), Qt::CaseInsensitive))
        return TAnsicht::Datentraeger;
    // Read from the side list itself, not only compared with it.
    if (finde(statement, QStringLiteral("from zfiles"), true) >= 0)
        return TAnsicht::Nebenliste;
    return TAnsicht::Funde;
}

} // namespace

QString Sonderauftragsdatei(const QString& myDir) {
    return myDir + QStringLiteral("SqlFolder\\Sonderauftrag.sql");
}

QString Umschalttext(TAnsicht ansicht) {
    return ansicht == TAnsicht::Hauptliste ? QStringLiteral(" Umschalten zu den Funden")
                                           : QStringLiteral("Umschalten zur Hauptliste");
}

QString RetroAnweisung(const QString& statement) {
    QString s = normalisiert(statement);
    const qsizetype leer = finde(s, kKeineZeile);
    if (leer >= 0) {
        s.remove(leer, kKeineZeile.size());
        if (leer < s.size() && s.at(leer) == u' ')
            s.remove(leer, 1);
        else if (leer > 0 && leer == s.size() && s.at(leer - 1) == u' ')
            s.chop(1);
        return s;
    }
    const qsizetype umgekehrt = finde(s, QStringLiteral("where not ("));
    if (umgekehrt >= 0) {
        const qsizetype nicht = umgekehrt + 6;
        s.remove(nicht, 5);
        // The closing parenthesis the inversion put in front of GROUP BY or
        // ORDER BY is the one that now closes nothing.
        const qsizetype p = gruppeOderOrdnung(s, nicht);
        if (p >= 2 && QStringView(s).mid(p - 2, 2) == QStringLiteral(") "))
            s.remove(p - 2, 2);
        else if (s.endsWith(u')'))
            s.chop(1);
        return s;
    }
    const qsizetype wo = finde(s, QStringLiteral("where "));
    if (wo < 0) {
        const qsizetype p = gruppeOderOrdnung(s, 0);
        if (p >= 0)
            s.insert(p, kKeineZeile + u' ');
        else if (s.endsWith(u' '))
            s.append(kKeineZeile + u' ');
        else
            s.append(u' ' + kKeineZeile);
        return s;
    }
    // The closing parenthesis first: once "NOT (" is in, GROUP BY is no
    // longer outside every parenthesis.
    const qsizetype p = gruppeOderOrdnung(s, wo);
    if (p >= 0)
        s.insert(p, QStringLiteral(") "));
    else
        s.append(u')');
    s.insert(wo + 6, QStringLiteral("NOT ("));
    return s;
}

QString SortierteAnweisung(const QString& statement, const QString& schluessel) {
    const qsizetype p = finde(statement, QStringLiteral("order by"), true);
    const QString vorher = p >= 0 ? statement.left(p) : statement;
    return AufbereiteterString((vorher + u' ').trimmed() + QStringLiteral(" ORDER BY ") +
                               schluessel);
}

TKonsolenLogik::TKonsolenLogik(TKatalog& katalog, QObject* parent)
    : QObject(parent), katalog_(katalog) {}

TEngineState& TKonsolenLogik::state() {
    return katalog_.State();
}

void TKonsolenLogik::DisableControls(bool enableStopButton) {
    if (beschaeftigt_) {
        state().Log.ToLogN(4, QStringLiteral("Controls are already disabled"));
        return;
    }
    beschaeftigt_ = true;
    stoppAktiv_ = enableStopButton;
    Q_EMIT beschaeftigtGeaendert(true);
}

void TKonsolenLogik::EnableControls() {
    beschaeftigt_ = false;
    stoppAktiv_ = false;
    SetStatus(kBereit);
    Q_EMIT beschaeftigtGeaendert(false);
}

void TKonsolenLogik::SetStatus(const QString& text) {
    status_ = text;
    Q_EMIT statusGeaendert(text);
}

TAusfuehrEntscheidung TKonsolenLogik::entscheidung() const {
    TAusfuehrEntscheidung e = ergebnis_;
    e.ansicht = ansicht_;
    e.umschaltText = Umschalttext(ansicht_);
    e.umschaltenAktiv = ansicht_ != TAnsicht::Hauptliste || ergebnis_.zeilen > 0;
    return e;
}

TAusfuehrEntscheidung TKonsolenLogik::SqlAusfuehrRoutine(const QString& statement) {
    TLog& log = state().Log;
    DisableControls();
    QString sql = statement;
    if (sql.trimmed().isEmpty()) {
        log.ToLog(QStringLiteral("Leere Anweisungen an SqlAusführRoutine"));
        sql = QStringLiteral("SELECT * FROM Files ");
    }
    SetStatus(kBitteWarten);
    log.ToLogN(40, QStringLiteral("Kommando: ") + sql);

    TAusfuehrEntscheidung e;
    e.anweisung = sql;
    e.lauf = ++laeufe_;
    SqlErgebnis<TSqlAnweisung> a = katalog_.Base().vorbereiten(sql);
    SqlFehler fehler = a.fehler();
    if (a.ok()) {
        for (int i = 0; i < a.value().spaltenanzahl(); ++i)
            e.spalten << a.value().spaltenname(i);
        for (;;) {
            const SqlErgebnis<bool> s = a.value().schritt();
            if (!s.ok()) {
                fehler = s.fehler();
                e.fehler = true;
                break;
            }
            if (!s.value())
                break;
            ++e.zeilen;
        }
        // The grid that shows the result takes its count from here.
        if (!e.fehler && !e.spalten.isEmpty())
            katalog_.Base().zeilenzahlMerken(sql, e.zeilen);
    } else {
        e.fehler = true;
    }
    if (e.fehler) {
        e.meldung = fehler.meldung;
        // 20001 is the code a deliberately raised error of the statement
        // carries; it is the user's own and not worth a log line.
        if (!fehler.meldung.contains(QStringLiteral("20001")))
            log.ToLog(QStringLiteral("In SqlAusführRoutine Exception ") + fehler.meldung);
        platform::dialogPort().message(QStringLiteral("Exception"),
                                       QStringLiteral("In SQLAusführroutine: ") + fehler.meldung,
                                       platform::DialogPort::Icon::Error);
        e.spalten.clear();
        e.zeilen = 0;
    }
    log.ToLogN(40, QStringLiteral("Einträge im Katalog: ") +
                       QString::number(katalog_.AnzahlDatensaetze));
    log.ToLogN(40, QStringLiteral("Einträge ausgewählt: ") + QString::number(e.zeilen));

    ergebnis_ = e;
    ansicht_ = e.zeilen > 0 ? ergebnisart(sql, e.spalten) : TAnsicht::Hauptliste;
    EnableControls();
    const TAusfuehrEntscheidung d = entscheidung();
    Q_EMIT ausgabeGeaendert(d);
    if (!sql.trimmed().startsWith(QStringLiteral("UPDATE"), Qt::CaseInsensitive))
        Fundmeldung(e.zeilen == 0);
    return d;
}

void TKonsolenLogik::PushSuche(const QString& statement) {
    VorletzteSuche = LetzteSuche;
    LetzteSuche = statement;
}

void TKonsolenLogik::Fundmeldung(bool nichtsGefunden) {
    if (nichtsGefunden)
        platform::beep();
}

TAusfuehrEntscheidung TKonsolenLogik::Umschalten() {
    if (beschaeftigt_) {
        state().Log.ToLog(QStringLiteral("In UmschaltButtonClick Zugriff geblockt"));
        return entscheidung();
    }
    if (ansicht_ != TAnsicht::Hauptliste)
        ansicht_ = TAnsicht::Hauptliste;
    else if (ergebnis_.zeilen > 0)
        ansicht_ = ergebnisart(ergebnis_.anweisung, ergebnis_.spalten);
    const TAusfuehrEntscheidung d = entscheidung();
    Q_EMIT ausgabeGeaendert(d);
    return d;
}

TAusfuehrEntscheidung TKonsolenLogik::FesteSuche(const QString& statement, bool mitHistorie,
                                                 bool disks) {
    DisksModus = disks;
    DisableControls();
    SetStatus(kBitteWarten);
    const TAusfuehrEntscheidung e = SqlAusfuehrRoutine(statement);
    if (mitHistorie)
        PushSuche(statement);
    SetStatus(kBereit);
    return e;
}

TAusfuehrEntscheidung TKonsolenLogik::RetroSuche() {
    state().Log.ToLogT(QStringLiteral("RetroSucheClick"));
    if (LetzteSuche.isEmpty())
        return entscheidung();
    return FesteSuche(RetroAnweisung(LetzteSuche), true, false);
}

void TKonsolenLogik::SuchbefehlAnzeigen(bool vorletzten) {
    DisksModus = false;
    platform::dialogPort().message(vorletzten ? QStringLiteral("Vorletzter Suchbefehl")
                                              : QStringLiteral("Letzter Suchbefehl"),
                                   vorletzten ? VorletzteSuche : LetzteSuche);
}

TAusfuehrEntscheidung TKonsolenLogik::SuchbefehlWiederholen(bool vorletzten) {
    const QString s = vorletzten ? VorletzteSuche : LetzteSuche;
    if (s.isEmpty())
        return entscheidung();
    return FesteSuche(s, false, false);
}

TAusfuehrEntscheidung TKonsolenLogik::AlleZeilenAuswaehlen() {
    return FesteSuche(QStringLiteral("Select * FROM Files"), true, false);
}

TAusfuehrEntscheidung TKonsolenLogik::Sonderauftrag() {
    const QString pfad = Sonderauftragsdatei(state().MyDir);
    platform::TextFileContent inhalt;
    if (!platform::readTextFile(pfad, &inhalt)) {
        const QString text =
            QStringLiteral("SonderAuftragAngebot: Datei \"") + pfad + QStringLiteral("\" fehlt.");
        state().Log.ToLog(text);
        platform::dialogPort().message(QStringLiteral("Warnung"), text,
                                       platform::DialogPort::Icon::Warning);
        return entscheidung();
    }
    return FesteSuche(inhalt.lines.join(QStringLiteral("\r\n")), false, false);
}

TAusfuehrEntscheidung TKonsolenLogik::ListenLeeren(bool alle, bool frage) {
    const QString datei = katalog_.KatalogDateiname;
    const qsizetype trenner = datei.lastIndexOf(u'\\') + 1;
    if (frage && platform::dialogPort().yesNo(
                     QStringLiteral("Sicherhof"),
                     (alle ? QStringLiteral("Alle Listen") : QStringLiteral("Nebenliste")) +
                         QStringLiteral(" im Katalog \"") + datei.mid(trenner) +
                         QStringLiteral("\",") + QStringLiteral("\r\n") +
                         QStringLiteral("Ordner \"") + datei.left(trenner) + QStringLiteral("\" ") +
                         QStringLiteral("\r\n\r\n") + QStringLiteral("wirklich leeren?"),
                     platform::DialogPort::Answer::No) != platform::DialogPort::Answer::Yes)
        return entscheidung();
    DisableControls();
    SetStatus(kBitteWarten);
    SqlErgebnis<void> e;
    if (alle) {
        e = TabellenLeeren(katalog_);
    } else {
        // Both tables or neither: a half emptied side list would still
        // name volumes whose files are gone.
        TSqlTransaktion t(katalog_.Base());
        e = t.beginn();
        for (const char* tabelle : {"ZFiles", "ZDisks"})
            if (e.ok())
                e = katalog_.ZExecute(QStringLiteral("DELETE FROM ") + QLatin1String(tabelle));
        if (e.ok())
            e = t.bestaetigen();
        if (!e.ok())
            platform::dialogPort().message(QStringLiteral("Exception"), e.message(),
                                           platform::DialogPort::Icon::Error);
    }
    if (e.ok())
        katalog_.setModifiedFlag(true);
    ergebnis_ = TAusfuehrEntscheidung();
    EnableControls();
    return HauptlisteZeigen();
}

TAusfuehrEntscheidung TKonsolenLogik::HauptlisteZeigen() {
    katalog_.AnzahlDatensaetzeErmitteln();
    ansicht_ = TAnsicht::Hauptliste;
    TAusfuehrEntscheidung d = entscheidung();
    d.zeilenGeaendert = true;
    Q_EMIT ausgabeGeaendert(d);
    return d;
}

TAusfuehrEntscheidung TKonsolenLogik::ErgebnisVerwerfen() {
    ergebnis_ = TAusfuehrEntscheidung();
    DisksModus = false;
    return HauptlisteZeigen();
}

TAusfuehrEntscheidung TKonsolenLogik::Sortiersuche(const QString& schluessel) {
    TLog& log = state().Log;
    log.ToLog(QStringLiteral("Sortiersuche mit \"") + schluessel + u'"');
    const bool funde = ZeigtFunde() && !LetzteSuche.isEmpty();
    const QString sql = funde ? SortierteAnweisung(LetzteSuche, schluessel)
                              : QStringLiteral("SELECT * FROM Files Order BY ") + schluessel;
    const TAusfuehrEntscheidung e = SqlAusfuehrRoutine(sql);
    if (e.zeilen == 0) {
        log.ToLog(QStringLiteral("Keine Funde.-"));
    } else {
        if (funde)
            PushSuche(sql);
        log.ToLog(QStringLiteral("Funde: ") + QString::number(e.zeilen));
    }
    return e;
}

TAusfuehrEntscheidung TKonsolenLogik::DSortiersuche(const QString& schluessel) {
    // The overview shown may be the side list's.
    const bool neben = finde(ergebnis_.anweisung, QStringLiteral("from zdisks")) >= 0;
    const QString sql = QStringLiteral("SELECT * FROM ") +
                        (neben ? QStringLiteral("ZDisks") : QStringLiteral("Disks")) +
                        QStringLiteral(" ORDER BY ") + schluessel;
    state().Log.ToLog(QStringLiteral("DSortiersuche mit \"") + sql + u'"');
    DisksModus = true;
    const TAusfuehrEntscheidung e = SqlAusfuehrRoutine(sql);
    PushSuche(sql);
    return e;
}

TAusfuehrEntscheidung TKonsolenLogik::SortiersucheHandeingabe() {
    QString schluessel = QStringLiteral("Größe, Name, DDatum");
    if (!platform::dialogPort().inputBox(QStringLiteral("Sortieren"),
                                         QStringLiteral("Bitte Sortierschlüssel eingeben"),
                                         &schluessel) ||
        schluessel.trimmed().isEmpty())
        return entscheidung();
    return Sortiersuche(schluessel);
}

void TKonsolenLogik::StoppButtonClick() {
    Stopflag = true;
    // The waits for an absent share end on this flag, an intake on the
    // state's own.
    state().LoopStopFlag = true;
    state().StopFlag = true;
    stoppAktiv_ = false;
    state().Log.ToLog(QStringLiteral("StopButtonClick"));
    Q_EMIT beschaeftigtGeaendert(beschaeftigt_);
}
