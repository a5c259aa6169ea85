#!/usr/bin/env bash
# Merges the files of the given folders (top level only) into a target's seed archive,
# fuzz/corpus/TARGET.tar.gz, creating it if need be. A seed keeps its file name; one whose name is
# already taken by different bytes stops the merge. The archive depends on the seeds alone (sorted
# names, fixed times, owners and modes, gzip -n), so repacking the same seeds changes no byte.
# Usage: fuzz/pack-seeds.sh TARGET FOLDER...
set -euo pipefail

target=${1:?usage: fuzz/pack-seeds.sh TARGET FOLDER...}
shift
[[ $# -gt 0 ]] || { echo "usage: fuzz/pack-seeds.sh TARGET FOLDER..." >&2; exit 2; }
fuzz_dir=$(cd "$(dirname "$0")" && pwd)
if ! grep -q "^$target[[:space:]]" "$fuzz_dir/targets.txt"; then
  echo "$target: no such fuzz target in fuzz/targets.txt" >&2
  exit 2
fi
archive=$fuzz_dir/corpus/$target.tar.gz

staging=$(mktemp -d)
trap 'rm -rf "$staging" "$archive.tmp"' EXIT
if [[ -f $archive ]]; then tar -xzf "$archive" -C "$staging"; fi
before=$(find "$staging" -type f | wc -l)

for folder in "$@"; do
  while IFS= read -r -d '' seed; do
    kept=$staging/${seed##*/}
    if [[ ! -e $kept ]]; then
      cp "$seed" "$kept"
    elif ! cmp -s "$seed" "$kept"; then
      echo "$seed: another seed of $target already has that name; rename it" >&2
      exit 1
    fi
  done < <(find "$folder" -mindepth 1 -maxdepth 1 -type f -print0)
done

mkdir -p "${archive%/*}"
(cd "$staging" && find . -type f -printf '%P\0' | LC_ALL=C sort -z |
  tar --create --file=- --format=gnu --mtime=@0 --owner=0 --group=0 --numeric-owner \
    --mode=u=rw,go=r --no-recursion --null --verbatim-files-from --files-from=- |
  gzip -n -9) > "$archive.tmp"
mv "$archive.tmp" "$archive"
after=$(find "$staging" -type f | wc -l)
echo "$target: $((after - before)) new seeds, $after in all"
