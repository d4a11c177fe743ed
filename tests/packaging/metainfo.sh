#!/usr/bin/env bash
# metainfo.sh <metainfo file>: the AppStream metainfo validates without network and without any
# issue above pedantic.
source "$(dirname "$0")/common.sh"
need appstreamcli appstream
appstreamcli validate --no-net --strict --explain "$1"
