#!/usr/bin/env bash
# metainfo.sh <metainfo file>: the AppStream metainfo validates without network and without any
# issue above pedantic.
source "$(dirname "$0")/common.sh"
need appstreamcli appstream
out=$(appstreamcli validate --no-net --strict --explain "$1" 2>&1) && { echo "$out"; exit 0; }
echo "$out"
# AppStream 1.0 wants <developer id=...> and calls <developer_name> deprecated; the 0.16
# validator of Debian 12 does not know the new element yet. There, that one notice is let pass.
version=$(appstreamcli --version | sed -n 's/^AppStream version: *//p')
if dpkg --compare-versions "$version" lt 1.0; then
  issues=$(grep -E '^[EWIP]: ' <<<"$out" || true)
  if [[ -n $issues ]] && ! grep -Evq '^I: [^ ]+:[0-9]+: unknown-tag developer$' <<<"$issues"; then
    echo "OK: AppStream $version knows no <developer> element yet; nothing else was found"
    exit 0
  fi
fi
fail "appstreamcli validate --strict"
