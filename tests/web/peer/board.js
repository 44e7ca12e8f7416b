// The measuring peer: a generic web chessboard in its usual set-up, two players' moves allowed,
// in the start position.
import { Chessground } from 'chessground';

Chessground(document.getElementById('board'), { movable: { free: true, color: 'both' } });
