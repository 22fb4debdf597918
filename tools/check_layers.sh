#!/bin/sh
# The layers, lowest first: a file includes headers of its own layer and of
# those below it, and a layer's library links only libraries below it. The
# two programs on top, cli and app, use neither the other.
#   check_layers.sh [SOURCE_ROOT]
set -eu
cd "${1:-$(dirname "$0")/..}"
layers="textio molecule scene formats conversion cli app"
status=0
below=""
for layer in $layers; do
  allowed="$below $layer"
  for file in $(find "$layer" -name '*.h' -o -name '*.cpp'); do
    for used in $(sed -n 's|^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([a-z_]*\)/.*|\1|p' "$file" | sort -u); do
      case " $layers " in *" $used "*) ;; *) continue ;; esac
      case " $allowed " in
        *" $used "*) ;;
        *) echo "$file: includes $used/, a layer above $layer"; status=1 ;;
      esac
    done
  done
  for used in $(grep -o 'tessaline_[a-z]*' "$layer/CMakeLists.txt" | sed 's/tessaline_//' | sort -u); do
    [ "$used" = "$layer" ] && continue
    case " $layers " in *" $used "*) ;; *) continue ;; esac
    case " $below " in
      *" $used "*) ;;
      *) echo "$layer/CMakeLists.txt: links tessaline_$used, not below $layer"; status=1 ;;
    esac
  done
  [ "$layer" = cli ] || below="$below $layer"
done
[ "$status" -eq 0 ] && echo "every layer uses only those below it: $layers"
exit "$status"
