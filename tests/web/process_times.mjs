// The processor time of the browser's processes, as the kernel counts it for every thread of a
// process (/proc/PID/task/*/schedstat), and which process is whose: the GPU process, and the
// renderer that runs a page.
import { readFileSync, readdirSync } from 'node:fs';

// Milliseconds the process's threads have run so far (those that ended are no longer counted).
export function ProcessTime_ms(pid) {
  let total_ns = 0;
  for (const task of readdirSync(`/proc/${pid}/task`)) {
    try {
      total_ns += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]);
    } catch {
      // the thread ended between the listing and the read
    }
  }
  return total_ns / 1e6;
}

// The browser's processes of the type given ('renderer', 'GPU'), by their process ids.
export async function BrowserProcesses(browser, type) {
  const session = await browser.newBrowserCDPSession();
  const { processInfo } = await session.send('SystemInfo.getProcessInfo');
  await session.detach();
  return processInfo.filter((process) => process.type === type).map((process) => process.id);
}

// The renderer that runs the page: the one whose time rises by the 300 ms the page computes.
export async function RendererOf(browser, page) {
  const renderers = await BrowserProcesses(browser, 'renderer');
  const before = renderers.map(ProcessTime_ms);
  await page.evaluate(() => {
    const end = performance.now() + 300;
    while (performance.now() < end);
  });
  const rise = renderers.map((pid, i) => ProcessTime_ms(pid) - before[i]);
  const busiest = rise.indexOf(Math.max(...rise));
  if (rise[busiest] < 200) throw new Error(`no renderer ran the page's 300 ms (rises ${rise})`);
  return renderers[busiest];
}
