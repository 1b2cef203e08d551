#!/usr/bin/env bash
# Makes the upstream tarball tsbox-VERSION.tar.gz from the tree, reproducibly: the files git
# tracks plus new ones it does not ignore, as they stand in the working tree, less debian/ (the
# Debian source package carries that itself), through git archive: one top folder
# tsbox-VERSION/, git's order, every file dated at the last commit, no owner names, and gzip
# without a name or time. The same tree gives the same bytes.
#
#   tools/dist.sh [OUTDIR]   (default: the folder above the source, where dpkg-source looks)
#
# Prints the path of the tarball it wrote.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-"$here/.."}")
version=$(sed -n 's/^project(tsbox VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[ -n "$version" ] || { echo "dist: no project(tsbox VERSION ...) in CMakeLists.txt" >&2; exit 1; }
cd "$here"
git rev-parse --verify -q HEAD >/dev/null || { echo "dist: $here has no commit" >&2; exit 1; }

# The working tree as a commit of its own, dated as HEAD, made through a scratch index so that
# neither the index nor any branch moves.
index=$(mktemp "${TMPDIR:-/tmp}/tsbox-dist-index.XXXXXX")
trap 'rm -f "$index"' EXIT
cp "$(git rev-parse --git-path index)" "$index"
GIT_INDEX_FILE=$index git add -A -- . ':(exclude)debian'
GIT_INDEX_FILE=$index git rm -r -q --cached --ignore-unmatch -- debian
tree=$(GIT_INDEX_FILE=$index git write-tree)
date=$(git log -1 --format=%cI HEAD)
commit=$(GIT_COMMITTER_DATE=$date GIT_AUTHOR_DATE=$date GIT_COMMITTER_NAME=tsbox \
    GIT_COMMITTER_EMAIL=tsbox GIT_AUTHOR_NAME=tsbox GIT_AUTHOR_EMAIL=tsbox \
    git commit-tree "$tree" -m "tsbox $version")

# Written as a new file of its own and renamed into place: whatever stands at the name (a link
# too) is replaced, never written through.
mkdir -p "$out"
tarball="$out/tsbox-$version.tar.gz"
partial=$(mktemp "$out/.tsbox-dist.XXXXXX")
trap 'rm -f "$index" "$partial"' EXIT
git -c tar.umask=0022 archive --format=tar --prefix="tsbox-$version/" "$commit" | gzip -n -9 >"$partial"
chmod 644 "$partial"
mv -f -T "$partial" "$tarball"
echo "$tarball"
