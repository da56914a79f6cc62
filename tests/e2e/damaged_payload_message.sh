#!/usr/bin/env bash
# An interactive run of a setup whose payload is damaged says so in one error box with an OK
# button only, and once the user has answered it ends with exit code 2, having written nothing.
source "$(dirname "$0")/lib.sh"
: "${PATCH_PAYLOAD:?PATCH_PAYLOAD must name the patch_payload helper}"
: "${UI_DRIVER:?UI_DRIVER must name the x86_64 ui_driver.exe}"

caption="Installation du traitement de texte Corvelle (Version Light)"
# The box's text is the message exactly as the setup passes it: under Wine each single carriage
# return stays one CR (no CR LF pair, no LF appears); only the drawing breaks the line there.
# The driver prints a carriage return as \r.
expected="Le programme d'installation est endommagé : les fichiers qu'il contient ne peuvent pas être"
expected+=" lus. Rien n'a été installé.\\r\\rVeuillez vous procurer à nouveau le programme"
expected+=" d'installation du traitement de texte Corvelle."

new_prefix interactive
prefix=$PREFIX
copy=$TEST_DIR/setup-damaged.exe
"$PATCH_PAYLOAD" damage "$SETUP_EXE" "$copy" >/dev/null
before=$(file_listing "$prefix")

# 1. The user reads the box and answers OK.
start_setup "$prefix" 60 "$copy"
box=$(ui_driver "$prefix" message-box --title "$caption" --answer OK --timeout 30) ||
  fail "no message box \"$caption\" that could be answered OK; the driver saw: ${box:-nothing}"
text=$(sed -n 's/^text: //p' <<<"$box")
buttons=$(sed -n 's/^buttons: //p' <<<"$box")
icon=$(sed -n 's/^icon: //p' <<<"$box")
[ "$text" = "$expected" ] || fail "the box says \"$text\", expected \"$expected\""
[ "$buttons" = OK ] || fail "the box has the buttons \"$buttons\", expected OK only"
# Under Wine the kind of another program's icon cannot be read ("unknown"); it must be there.
case $icon in
  error | unknown) ;;
  *) fail "the box shows the icon \"$icon\", expected the error icon" ;;
esac

# 2. Nothing else is asked: any further box with the setup's caption is a fault (it is answered
#    here only so that the run can end and the failure names it).
while setup_running; do
  if second=$(ui_driver "$prefix" message-box --title "$caption" --answer OK --timeout 0.5 2>/dev/null); then
    fail "a second message box appeared after OK: $(sed -n 's/^text: //p' <<<"$second")"
  fi
done
wait_setup
[ "$RUN_STATUS" -eq 2 ] || fail "exit code $RUN_STATUS after OK, expected 2"

after=$(file_listing "$prefix")
if [ "$before" != "$after" ]; then
  diff <(echo "$before") <(echo "$after") >&2 || true
  fail "the setup wrote into the prefix"
fi
echo "PASS [$TEST_NAME]: one error box, OK only, exit code 2, nothing written"
