#include "core/iniwerte.h"

#include "platform/winpath.h"

#include <QStringView>

#include <algorithm>
#include <climits>

QString IniWert(const QStringList& liste, const QString& schluessel) {
    for (const QString& z : liste) {
        const qsizetype gleich = z.indexOf(u'=');
        if (gleich >= 0 &&
            QStringView(z).left(gleich).compare(schluessel, Qt::CaseInsensitive) == 0)
            return z.mid(gleich + 1);
    }
    return {};
}

QString IniPfadwert(const QStringList& liste, const QString& schluessel) {
    return platform::windowsFormOfHostPath(IniWert(liste, schluessel)).path;
}

bool IniZahl(const QString& text, int* wert) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    bool negativ = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negativ = text[i++] == u'-';
    int basis = 10;
    if (i < n && text[i] == u'$') {
        basis = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        basis = 16;
        i += 2;
    }
    if (i >= n)
        return false;
    // Hexadecimal may use all 32 bits, as attribute masks do.
    const qint64 grenze = basis == 16 ? qint64(0xFFFFFFFFLL) : qint64(INT_MAX) + 1;
    auto zifferwert = [basis](QChar c) {
        const char16_t z = c.toLower().unicode();
        if (z >= u'0' && z <= u'9')
            return int(z - u'0');
        if (basis == 16 && z >= u'a' && z <= u'f')
            return int(z - u'a') + 10;
        return -1;
    };
    qint64 v = 0;
    for (; i < n; ++i) {
        const int ziffer = zifferwert(text[i]);
        if (ziffer < 0)
            return false;
        v = v * basis + ziffer;
        if (v > grenze)
            return false;
    }
    if (basis == 16)
        v = qint64(qint32(quint32(v)));
    else if (!negativ && v > INT_MAX)
        return false;
    *wert = int(negativ ? -v : v);
    return true;
}

QStringList IniListeSortieren(QStringList liste) {
    std::sort(liste.begin(), liste.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    liste.erase(std::unique(liste.begin(), liste.end()), liste.end());
    return liste;
}
