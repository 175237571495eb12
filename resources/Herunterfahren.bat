#!/bin/sh
# The job list's shutdown line ("Start ...\Herunterfahren.bat") runs this at
# the end of a pass. The name stays as stored control files know it.
exec systemctl poweroff
