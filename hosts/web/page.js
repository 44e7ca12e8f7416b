// The page around the program: the canvas fitted to the window, the pointer of a mouse or a
// finger, the speaker's square wave, the text screen with its line input, the loading of the
// program's files, the end of a run and the next one, and what the program (quadrivo.js)
// calls through QuadrivoPage. Loaded before quadrivo.js.
'use strict';

(function () {
  const kWidth = 640, kHeight = 480;
  const kVolume = 0.08;  // the square wave is loud at full scale
  const kGraphicsMode = 0x12;

  const stage = document.getElementById('stage');
  const screenBox = document.getElementById('screen-box');
  const canvas = document.getElementById('screen');
  const context = canvas.getContext('2d', { alpha: false });
  const textScreen = document.getElementById('text-screen');
  const lineForm = document.getElementById('line-form');
  const lineField = document.getElementById('line-field');
  const playAgain = document.getElementById('play-again');
  const loading = document.getElementById('loading');
  const fullScreenButton = document.getElementById('full-screen');

  // ---- Layout ----

  // The canvas takes the largest whole number of CSS pixels per screen pixel that fits the
  // window (or the full screen), with sharp pixels; where even one does not fit, the largest
  // size that does, smoothed so that it stays legible. Whole pixels from the top-left corner,
  // centred; the page reports the scale in body's data-scale.
  function FitCanvas() {
    const roomX = stage.clientWidth, roomY = stage.clientHeight;
    const fit = Math.min(roomX / kWidth, roomY / kHeight);
    const scale = fit >= 1 ? Math.floor(fit) : fit;
    const width = fit >= 1 ? kWidth * scale : Math.floor(kWidth * scale);
    const height = fit >= 1 ? kHeight * scale : Math.floor((width * kHeight) / kWidth);
    screenBox.style.width = width + 'px';
    screenBox.style.height = height + 'px';
    screenBox.style.left = Math.floor((roomX - width) / 2) + 'px';
    screenBox.style.top = Math.floor((roomY - height) / 2) + 'px';
    // The text screen's 80 columns across the canvas, never smaller than can be read.
    screenBox.style.setProperty('--text-size', Math.max(10, width / 48).toFixed(1) + 'px');
    canvas.classList.toggle('smooth', fit < 1);
    document.body.dataset.scale = String(Math.round(scale * 1000) / 1000);
  }
  window.addEventListener('resize', FitCanvas);
  document.addEventListener('fullscreenchange', FitCanvas);
  FitCanvas();

  // Full screen shows the stage alone: the canvas on black, scaled as in the window. Alt+Enter
  // and the button beside the canvas switch it on and off.
  function ToggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen();
    else stage.requestFullscreen?.().catch(() => {});
  }
  fullScreenButton.hidden = !document.fullscreenEnabled;
  fullScreenButton.addEventListener('click', () => {
    ToggleFullScreen();
    canvas.focus();
  });
  canvas.addEventListener('keydown', (event) => {
    if (!event.altKey || event.ctrlKey || event.metaKey) return;
    if (event.code === 'Enter' || event.code === 'NumpadEnter') ToggleFullScreen();
  });

  // ---- The program's rest ----

  // The program sleeps in QuadrivoPage.sleep until its time is up or input wakes it.
  const rest = { wake: null, timer: 0 };
  function WakeProgram() {
    if (!rest.wake) return;
    clearTimeout(rest.timer);
    const wake = rest.wake;
    rest.wake = null;
    wake();
  }

  // ---- The running program ----

  let program = null;  // the instance that runs now, once its run time has started
  let graphicsMode = false;  // the program's screen is in the graphics mode

  // ---- Pointer ----

  // Pointer events of the first finger or the mouse, in CSS pixels from the canvas's corner,
  // to the program (kind 0 down, 1 move, 2 up, 3 cancelled).
  function SendPointer(kind, event) {
    if (!program || !event.isPrimary) return;
    const box = canvas.getBoundingClientRect();
    program._WebPagePointer(kind, event.clientX - box.left, event.clientY - box.top,
      box.width, box.height, event.buttons, event.pointerType === 'mouse' ? 0 : 1);
  }
  // The canvas takes the keyboard when it is pressed; a mouse keeps sending while a button is
  // held, also beside the canvas, so that a button let go there is up again.
  canvas.addEventListener('pointerdown', (event) => {
    canvas.focus();
    if (event.pointerType === 'mouse') canvas.setPointerCapture(event.pointerId);
    event.preventDefault();
    SendPointer(0, event);
  });
  canvas.addEventListener('pointermove', (event) => SendPointer(1, event));
  canvas.addEventListener('pointerup', (event) => SendPointer(2, event));
  canvas.addEventListener('pointercancel', (event) => SendPointer(3, event));
  // No menu of the browser's over the game (a long press on a phone opens one).
  stage.addEventListener('contextmenu', (event) => event.preventDefault());

  // ---- Speaker ----

  // One square wave that runs from the first gesture on (browsers allow sound only after
  // one), its gain switched between silence and the tone. A running audio context costs the
  // page processor time even while it is silent, so it is suspended after a while of silence
  // and resumed with the next tone.
  const kQuietBeforeSuspend_ms = 3000;
  const speaker = { audio: null, oscillator: null, gain: null, frequency: 0, quietTimer: 0 };
  function SuspendWhenQuiet() {
    clearTimeout(speaker.quietTimer);
    if (speaker.frequency > 0) return;
    speaker.quietTimer = setTimeout(() => speaker.audio.suspend().catch(() => {}), kQuietBeforeSuspend_ms);
  }
  function ApplyTone() {
    if (!speaker.audio) return;
    if (speaker.frequency > 0 && speaker.audio.state === 'suspended') speaker.audio.resume().catch(() => {});
    const at = speaker.audio.currentTime;
    if (speaker.frequency > 0) speaker.oscillator.frequency.setValueAtTime(speaker.frequency, at);
    speaker.gain.gain.setValueAtTime(speaker.frequency > 0 ? kVolume : 0, at);
    SuspendWhenQuiet();
  }
  function StartSound() {
    if (speaker.audio) return;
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
      if (speaker.audio.state === 'suspended') speaker.audio.resume().catch(() => {});
      ApplyTone();
    } catch (error) {
      speaker.audio = null;  // no sound on this machine: the game plays on silently
    }
  }
  window.addEventListener('pointerdown', StartSound, true);
  window.addEventListener('keydown', StartSound, true);

  // ---- Text screen ----

  // Typed lines wait here until the program takes them. Ctrl-C (with nothing selected) or
  // Ctrl-Break ends the input, as on a terminal.
  const input = { lines: [], ended: false };
  lineForm.addEventListener('submit', (event) => {
    event.preventDefault();
    if (lineField.disabled) return;
    input.lines.push(lineField.value);
    lineField.value = '';
    WakeProgram();
  });
  lineField.addEventListener('keydown', (event) => {
    const nothingSelected = lineField.selectionStart === lineField.selectionEnd;
    if (event.ctrlKey && (event.code === 'Pause' || (event.code === 'KeyC' && nothingSelected))) {
      event.preventDefault();
      input.ended = true;
      WakeProgram();
    }
  });

  // Text in the text mode shows the panel over the (dark) canvas.
  function Write(text, isError) {
    if (!graphicsMode) document.body.classList.add('text-mode');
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

  // ---- What the program calls ----

  const figures = { firstFrame_ms: null };  // since the navigation began

  window.QuadrivoPage = {
    figures,
    present(bytes, width, height, x, y, w, h) {
      const pixels = new Uint8ClampedArray(bytes.buffer, bytes.byteOffset, bytes.length);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, x, y, w, h);
      if (graphicsMode && figures.firstFrame_ms === null) figures.firstFrame_ms = performance.now();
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
      document.body.classList.add('line-input');
      lineField.disabled = false;
      lineField.focus();
    },
    endLineInput() {
      document.body.classList.remove('line-input');
      lineField.disabled = true;
      canvas.focus();
    },
    takeLine() { return input.lines.length > 0 ? input.lines.shift() : null; },
    inputEnded() { return input.ended; },
    videoModeChanged(mode) {
      graphicsMode = mode === kGraphicsMode;
      document.body.classList.toggle('text-mode', !graphicsMode);
    },
    sleep(timeout_ms) {
      return new Promise((resolve) => {
        rest.wake = resolve;
        if (timeout_ms >= 0) rest.timer = setTimeout(WakeProgram, Math.ceil(Math.min(timeout_ms, 2 ** 31 - 1)));
      });
    },
    wakeProgram: WakeProgram,
    programEnded(exitCode) {
      program = null;
      lineField.disabled = true;
      document.body.classList.remove('line-input');
      document.body.classList.add('ended');
      document.body.dataset.exitCode = String(exitCode);
      Write('\n[El programa terminó con el código de salida ' + exitCode + '.]\n', exitCode !== 0);
      playAgain.focus();
    },
  };

  // ---- Loading and running ----

  // The program's two large files, fetched once with their progress shown, then kept for
  // every run: the compiled program and the data files' package.
  const files = { program: null, data: null };
  const progress = { loaded: 0, total: 0 };
  function ShowProgress() {
    const share = progress.total > 0 ? Math.min(100, Math.floor((100 * progress.loaded) / progress.total)) : null;
    loading.textContent = share === null ? 'Cargando…' : 'Cargando… ' + share + ' %';
  }
  async function FetchWithProgress(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    progress.total += Number(response.headers.get('Content-Length')) || 0;
    ShowProgress();
    if (!response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      progress.loaded += value.length;
      ShowProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes.buffer;
  }
  async function LoadFiles() {
    const [program, data] = await Promise.all([
      FetchWithProgress('quadrivo.wasm').then((bytes) => WebAssembly.compile(bytes)),
      FetchWithProgress('quadrivo.data'),
    ]);
    files.program = program;
    files.data = data;
  }

  // A new instance of the program: a machine just switched on, the same files.
  function StartProgram() {
    document.body.classList.remove('ended');
    delete document.body.dataset.exitCode;
    textScreen.textContent = '';
    input.lines = [];
    input.ended = false;
    const options = {
      print: (text) => Write(text + '\n', false),
      printErr: (text) => console.error(text),
      onAbort: (what) => Write('\n[El programa se detuvo: ' + what + ']\n', true),
      locateFile: (name) => name,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(files.program, imports)
          .then((instance) => receive(instance, files.program));
        return {};
      },
      getPreloadedPackage: () => files.data.slice(0),
      onRuntimeInitialized() {
        program = options;
        document.body.classList.add('started');
      },
    };
    window.CreateQuadrivo(options);
    canvas.focus();
  }
  playAgain.addEventListener('click', StartProgram);

  const pageParsed = new Promise((resolve) => {
    if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', resolve);
    else resolve();
  });
  Promise.all([LoadFiles(), pageParsed]).then(() => {
    StartProgram();
    // Kept for playing without the network, once the game has what it needs.
    navigator.serviceWorker?.register('service-worker.js').catch(() => {});
  }).catch((error) => {
    loading.textContent = 'No se pudo cargar el juego: ' + error.message;
  });

  canvas.focus();
})();
