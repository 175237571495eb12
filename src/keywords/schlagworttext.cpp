#include "keywords/schlagworttext.h"

#include "keywords/schlagwortmelder.h"

#include "platform/germanformat.h"
#include "platform/textfiles.h"

QString SchlagwortNormalform(const QString& text) {
    QString s = text;
    s.replace(u'\r', u' ');
    s.replace(u'\n', u' ');
    // Deleting the first space of each pair leaves one space of every run.
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i)
        if (!(s.at(i) == u' ' && i + 1 < s.size() && s.at(i + 1) == u' '))
            out.append(s.at(i));
    return out;
}

QString AufbereiteterString(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    s.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    return s;
}

bool SchlagwortLaengeBegrenzen(TSchlagwortMelder& melder, QString* text) {
    // Delphi's Trim: blanks and control characters at both ends.
    qsizetype anfang = 0;
    qsizetype ende = text->size();
    while (anfang < ende && text->at(anfang).unicode() <= u' ')
        ++anfang;
    while (ende > anfang && text->at(ende - 1).unicode() <= u' ')
        --ende;
    if (ende - anfang <= kSchlagwortGrenze)
        return false;
    platform::beep();
    melder.Meldung(QStringLiteral("Sicherhof"),
                   QStringLiteral("Es sind höchstens 1024 Zeichen zulässig. \r\nDie Eingabe "
                                  "musste gekürzt werden."));
    text->truncate(kSchlagwortGrenze);
    return true;
}

bool HatAnfuehrungszeichen(const QString& text) {
    return text.contains(u'"');
}

QStringList SchlagwortZeilen(const QString& text) {
    return platform::splitLines(text);
}

QByteArray SchlagwortBytes(const QString& text) {
    QString inhalt;
    for (const QString& zeile : SchlagwortZeilen(text))
        inhalt += zeile + QStringLiteral("\r\n");
    if (platform::fitsWindows1252(inhalt))
        return platform::toWindows1252(inhalt);
    return QByteArray("\xEF\xBB\xBF") + inhalt.toUtf8();
}

QString SchlagwortText(const QByteArray& bytes) {
    QString text;
    for (const QString& zeile : platform::decodeText(bytes).lines)
        text += zeile + QStringLiteral("\r\n");
    return text;
}
