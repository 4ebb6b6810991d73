# Sourced by the packaging tests. reserved_hosts FOLDER [ALLOWED-HOST]: prints each file of
# the folder (compressed ones read unpacked) that names a host reserved for examples or
# tests, with the names; a file the packager's own setting put there may name ALLOWED-HOST.
reserved_hosts() {
  local folder=$1 allowed=${2:-} file
  # Hosts in web and mail addresses; the reverse-domain application id names no host.
  local pattern='(://|@)([a-z0-9-]+\.)*(example\.(com|net|org)|[a-z0-9-]+\.(example|test|invalid|localhost)|example|localhost)([^a-z0-9.-]|$)'
  while IFS= read -r -d '' file; do
    case $file in
      *.gz) zcat -- "$file" ;;
      *) cat -- "$file" ;;
    esac | LC_ALL=C grep -aoiE "$pattern" | sort -u |
      { [ -n "$allowed" ] && grep -vF "$allowed" || cat; } | sed "s|^|${file#"$folder"/}: |"
  done < <(find "$folder" -type f -print0)
}
