// The page around the program: the canvas at the largest whole scale that fits, the speaker's
// square wave, the text screen with its line input, and what the program (quadrivo.js) calls
// through QuadrivoPage. Loaded before quadrivo.js.
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const kVolume = 0.08;  // the square wave is loud at full scale

  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const textScreen = document.getElementById('text-screen');
  const lineForm = document.getElementById('line-form');
  const lineField = document.getElementById('line-field');

  // The largest whole number of device-independent pixels per screen pixel that fits beside
  // the panel; at least 1.
  function FitCanvas() {
    const panel = document.getElementById('panel');
    const roomX = document.documentElement.clientWidth;
    const roomY = window.innerHeight - panel.offsetHeight;
    const scale = Math.max(1, Math.floor(Math.min(roomX / kWidth, roomY / kHeight)));
    canvas.style.width = (kWidth * scale) + 'px';
    canvas.style.height = (kHeight * scale) + 'px';
    panel.style.width = (kWidth * scale) + 'px';
  }
  window.addEventListener('resize', FitCanvas);
  FitCanvas();

  // The speaker: one square wave that runs from the first gesture on (browsers allow sound
  // only after one), its gain switched between silence and the tone.
  const speaker = { audio: null, oscillator: null, gain: null, frequency: 0 };
  function ApplyTone() {
    if (!speaker.audio) return;
    const at = speaker.audio.currentTime;
    if (speaker.frequency > 0) speaker.oscillator.frequency.setValueAtTime(speaker.frequency, at);
    speaker.gain.gain.setValueAtTime(speaker.frequency > 0 ? kVolume : 0, at);
  }
  function StartSound() {
    if (!speaker.audio) {
      const AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      try {
        speaker.audio = new AudioContextType();
        speaker.oscillator = speaker.audio.createOscillator();
        speaker.oscillator.type = 'square';
        speaker.gain = speaker.audio.createGain();
        speaker.gain.gain.value = 0;
        speaker.oscillator.connect(speaker.gain).connect(speaker.audio.destination);
        speaker.oscillator.start();
        ApplyTone();
      } catch (error) {
        speaker.audio = null;  // no sound on this machine: the game plays on silently
        return;
      }
    }
    if (speaker.audio.state === 'suspended') speaker.audio.resume();
  }
  window.addEventListener('pointerdown', StartSound, true);
  window.addEventListener('keydown', StartSound, true);

  // The canvas takes the keyboard when it is clicked; its menu and the browser's pointer stay
  // away (the program draws its own pointer).
  canvas.addEventListener('pointerdown', () => canvas.focus());
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  // Alt+Enter switches the page's full screen on and off; the canvas keeps a whole scale.
  canvas.addEventListener('keydown', (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.code !== 'Enter' && event.code !== 'NumpadEnter') return;
    if (document.fullscreenElement) document.exitFullscreen();
    else document.documentElement.requestFullscreen?.();
  });

  // Typed lines wait here until the program takes them. Ctrl-C (with nothing selected) or
  // Ctrl-Break ends the input, as on a terminal.
  const input = { lines: [], ended: false };
  lineForm.addEventListener('submit', (event) => {
    event.preventDefault();
    if (lineField.disabled) return;
    input.lines.push(lineField.value);
    lineField.value = '';
  });
  lineField.addEventListener('keydown', (event) => {
    const nothingSelected = lineField.selectionStart === lineField.selectionEnd;
    if (event.ctrlKey && (event.code === 'Pause' || (event.code === 'KeyC' && nothingSelected))) {
      event.preventDefault();
      input.ended = true;
    }
  });

  function Write(text, isError) {
    if (isError) {
      const span = document.createElement('span');
      span.className = 'error';
      span.textContent = text;
      textScreen.appendChild(span);
    } else {
      textScreen.appendChild(document.createTextNode(text));
    }
    textScreen.scrollTop = textScreen.scrollHeight;
  }

  window.QuadrivoPage = {
    present(bytes, width, height) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      context.putImageData(new ImageData(pixels, width, height), 0, 0);
    },
    setTone(frequency) {
      speaker.frequency = frequency;
      ApplyTone();
    },
    writeText(text, isError) {
      Write(text, isError);
      if (isError) console.error(text);
    },
    beginLineInput() {
      lineField.disabled = false;
      lineField.focus();
    },
    endLineInput() {
      lineField.disabled = true;
      canvas.focus();
    },
    takeLine() { return input.lines.length > 0 ? input.lines.shift() : null; },
    inputEnded() { return input.ended; },
    programEnded(exitCode) {
      lineField.disabled = true;
      document.body.classList.add('ended');
      document.body.dataset.exitCode = String(exitCode);
      Write('\n[The program ended with exit code ' + exitCode + '.]\n', exitCode !== 0);
    },
  };

  // What the program's loader and run time report.
  window.Module = {
    print: (text) => Write(text + '\n', false),
    printErr: (text) => console.error(text),
    onAbort: (what) => Write('\n[The program stopped: ' + what + ']\n', true),
  };

  canvas.focus();
})();
