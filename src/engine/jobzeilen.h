#pragma once

#include <QString>
#include <QtGlobal>

class TEngineState;

// The kinds of job lines. The ordinals are fixed: settings, logs and the
// windows refer to kinds by number.
enum class TJobZeilenart : quint8 {
    zaUndefiniert,
    zaLeer,
    zaAbschnitt,
    zaAbschnittsende,
    zaIgnorieranweisung,
    zaDeleteJob,
    zaEraseJob,
    zaInclude,
    zaDirective,
    zaForLine,
    zaForEndLine,
    zaSetVarName,
    zaSetBereichName,
    zaRenew,
    zaKommentar,
    zaUmschaltjob,
    zaSicherungsjob,
    zaMasterjob,
    zaClear,
    zaClearEx,
    zaWhitelist,
    zaBlacklist,
    zaPWhiteList,
    zaPBlacklist,
    zaClearWhiteList,
    zaToWhiteList,
    zaClearBlacklist,
    zaToBlacklist,
    zaClearPWhiteList,
    zaToPWhiteList,
    zaClearPBlackList,
    zaToPBlackList,
    zaSetSolo,
    zaResetSolo,
    zaTestcall,
    zaFehleroption,
    zaFehlermaximum,
    zaShowCommand,
    zaSpecFrom,
    zaSpecIs,
    zaFestzielEin,
    zaFestzielAus,
    zaSysEin,
    zaSysAus,
    zaHiddenEin,
    zaHiddenAus,
    zaFortsetzenzeile,
    zaDeltaJob,
    zaNichtWarnen,
};

enum class TJobZeileGueltigkeit : quint8 { jzLeer, jzKommentar, jzUngültig, jzGültig };

// The log text of a kind.
QString JobZeilenartName(TJobZeilenart art);

// Classifies one line. The caller passes it trimmed and lower-cased; keywords
// are compared exactly.
TJobZeilenart FJobZeilenart(TEngineState& state, const QString& s);

// Validity of line `index` of state.Jobsliste. Assignment lines fill
// VarName..VarName3 on the way, so the lines below are judged with their values.
TJobZeileGueltigkeit FJobZeileStatus(TEngineState& state, int index, bool melden);

// Judges the whole job list, sets Jobscount and JobsListeBereitFlag.
bool FJobslisteBereit(TEngineState& state, bool melden);

// The rules of single kinds, each on the line as written.
TJobZeileGueltigkeit JobzeileSicherungStatus(TEngineState& state, const QString& s);
TJobZeileGueltigkeit JobzeileMasterStatus(const QString& s);
bool FDeltaJobGültig(const QString& s);
bool BereichBeginnGültig(const QString& s);

// Some line of the job list, lower-cased and trimmed, starts with the
// lower-cased, trimmed zeilenAnfang.
bool JobslisteEnthält(const TEngineState& state, const QString& zeilenAnfang);
