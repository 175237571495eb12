#pragma once

#include <QString>

// The version both programs show, set once in the build.
QString FileVersion();
