# Clicks on the board of the game's window, for the window's tests. Sourced; the caller defines
# point X Y, which puts the pointer on pixel (X, Y) of the game's 640 x 480 screen.

click_square() {  # column and row, 1..8
  point $((40 * $1 + 20)) $((430 - 40 * $2))
  sleep 0.05
  xdotool click 1
  sleep 0.15
}

# White's b-pawn walks to b7, taking on its way, then takes the rook on a8: the promotion
# dialog opens. $1: the pause after each move, in seconds.
walk_to_promotion() {
  local step c1 r1 c2 r2
  for step in "1 2 1 4" "2 7 2 5" "1 4 2 5" "1 7 1 6" "2 5 1 6" "3 8 2 7" "1 6 2 7" "2 8 3 6" \
    "2 7 1 8"; do
    read -r c1 r1 c2 r2 <<<"$step"
    click_square "$c1" "$r1"
    click_square "$c2" "$r2"
    sleep "$1"
  done
}
