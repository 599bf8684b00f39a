#!/bin/sh
# Makes a program folder in which the built client runs as an installation
# would: the client itself, its Data folder, and a logging setting that also
# writes the day's log file into its Log folder. The folder is writable, so
# it is also the client's data folder. Settings already there are kept.
#
#   sh tools/make-demo-folder.sh <build folder> <demo folder>
set -eu
if [ "$#" -ne 2 ]; then
    echo "usage: $0 <build folder> <demo folder>" >&2
    exit 2
fi
build=$1
demo=$2
mkdir -p -- "$demo/Data"
mkdir -p -m 700 -- "$demo/Configuration"
cp -- "$build/client/CVAClient" "$demo/CVAClient"
if [ ! -e "$demo/Configuration/logging.ini" ]; then
    printf 'fileLogging=true\r\n' > "$demo/Configuration/logging.ini"
    chmod 600 -- "$demo/Configuration/logging.ini"
fi
