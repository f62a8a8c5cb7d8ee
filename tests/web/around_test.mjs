// The page around the screen, in headless Chromium: the commands as buttons, what a screen
// reader finds (the panel as a live log, the computer's move said, the position as text, a name
// for every control), the game by keyboard alone.
import assert from 'node:assert/strict';
import { test } from 'node:test';

import { openPage, panelText, siteAndBrowser, waitForOpenLine, waitForPanel } from './support.mjs';

const PROMPT = 'Zadej tah:';

const shared = siteAndBrowser();

async function startGame(viewport, query = '', prompt = PROMPT) {
  const page = await openPage(shared.browser, viewport);
  await page.goto(`${shared.server.url}${query}`);
  await waitForOpenLine(page, prompt);
  return page;
}

// Waits for the next prompt after whatever was just sent.
async function nextPrompt(page, prompts, prompt = PROMPT) {
  await waitForPanel(page, prompt, { count: prompts + 1 });
  await waitForOpenLine(page, prompt);
}

const promptsSoFar = async (page) => (await panelText(page)).split(PROMPT).length - 1;

// The accessibility tree as Chromium gives it to screen readers: each node's role, name, live
// setting and the text of everything under it.
async function accessibilityTree(page) {
  const session = await page.createCDPSession();
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const textUnder = (node) => (node.role?.value === 'StaticText' ? node.name?.value ?? '' : '') +
    (node.childIds ?? []).map((id) => byId.get(id)).filter(Boolean).map(textUnder).join('');
  return nodes.filter((node) => !node.ignored).map((node) => ({
    role: node.role?.value,
    name: node.name?.value ?? '',
    live: node.properties?.find((p) => p.name === 'live')?.value.value,
    text: textUnder(node),
  }));
}

// On a touch screen the key bar has the commands among its keys, and stands in for this bar
// until a real keyboard is used.
test('the command bar types each command with its Enter, on a desktop and a touch screen',
     async () => {
  for (const viewport of [{ width: 1366, height: 768 },
                          { width: 844, height: 390, deviceScaleFactor: 3, hasTouch: true,
                            isMobile: true }]) {
    const page = await startGame(viewport);
    const barsShown = () => page.evaluate(() => ['commands', 'keybar']
      .map((id) => !document.getElementById(id).hidden));
    if (viewport.hasTouch) {
      assert.deepEqual(await barsShown(), [false, true]);
      await page.keyboard.press('Shift');
    }
    assert.deepEqual(await barsShown(), [true, false]);
    const labels = await page.$$eval('#commands button', (all) => all.map((b) => b.textContent));
    assert.deepEqual(labels, ['AN nova partie', 'SP pocitac hraj', 'ZU vratit tah', 'TI hloubka',
                              'MZ 2 hraci', 'ZL mozne tahy', 'BE oceneni']);
    const press = async (command) => {
      const prompts = await promptsSoFar(page);
      const button = await page.$(`#commands button[data-command="${command}"]`);
      if (viewport.hasTouch) await button.tap();
      else await button.click();
      await nextPrompt(page, prompts);
    };
    await press('BE');
    await press('SP'); // the computer plays White's move
    await press('ZU');
    await press('MZ');
    const text = await panelText(page);
    for (const line of ['Zadej tah:BE\nOceneni pozice: ', 'Zadej tah:SP\n', 'Pocitac zahral: ',
                        'Zadej tah:ZU\n', 'Zadej tah:MZ\nHRAC - HRAC aktivovano\n']) {
      assert.ok(text.includes(line), `${JSON.stringify(line)} in the panel`);
    }
    assert.doesNotMatch(text, /Nemohu nic vratit|Chybny tah/);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'keys',
                 'the screen keeps the focus');
    await page.close();
  }
});

test('a screen reader finds a live log that gains the reply, hears the move, reads the position',
     async () => {
  const page = await startGame();
  const logOf = async () => (await accessibilityTree(page)).find((node) => node.role === 'log');
  const before = await logOf();
  assert.equal(before.live, 'polite');
  assert.equal(before.name, 'Radky zprav');
  assert.doesNotMatch(before.text, /Pocitac zahral/);
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'Pocitac zahral');
  await waitForOpenLine(page, PROMPT);
  await page.waitForFunction(() => document.getElementById('said').textContent !== '');
  const tree = await accessibilityTree(page);
  const log = tree.find((node) => node.role === 'log');
  assert.match(log.text, /Zadej tah:e2e4\s+PROVEDEN TAH: pE2-E4 /);
  assert.match(log.text, /Pocitac zahral: pC7-C5 /);
  const spoken = tree.find((node) => node.live === 'polite' && node.role !== 'log' &&
                                     /Pocitac zahral/.test(node.text));
  assert.equal(spoken?.text, 'Pocitac zahral: pesec c7 na c5');
  const position = tree.find((node) => node.name === 'Pozice' && node.role !== 'heading');
  assert.ok(position, 'the position, named');
  assert.match(position.text, /Bily: kral e1, dama d1, vez a1, vez h1, strelec c1, strelec f1, /);
  assert.match(position.text, /pesec d2, pesec e4, pesec f2/);
  assert.match(position.text, /Cerny: kral e8, .*pesec b7, pesec c5, pesec d7/);
  assert.match(position.text, /Na tahu: bily/);
  // Every control has a name; the screen is a picture with one.
  const unnamed = tree.filter((node) => ['button', 'link', 'textbox', 'image', 'group']
    .includes(node.role) && node.name.trim() === '');
  assert.deepEqual(unnamed, []);
  assert.ok(tree.some((node) => node.role === 'image' && node.name === 'Obrazovka hry'));
  await page.close();
});

// In English the words are English; a take-back and the computer's move once more is said
// again, and a capture, check and castling are said as such.
test('the computer\'s move is said in the page\'s language, each time it moves', async () => {
  const page = await startGame({}, '?lang=en', 'Your move:');
  const saidNow = () => page.$eval('#said', (e) => e.textContent);
  const enter = async (keys, { enter = false } = {}) => {
    const prompts = (await panelText(page)).split('Your move:').length - 1;
    await page.keyboard.type(keys);
    if (enter) await page.keyboard.press('Enter');
    await nextPrompt(page, prompts, 'Your move:');
  };
  await enter('e2e4');
  await page.waitForFunction(() => document.getElementById('said').textContent !== '');
  assert.equal(await saidNow(), 'Computer played: pawn c7 to c5');
  await enter('ZU', { enter: true });
  await enter('SP', { enter: true });
  await page.waitForFunction(() => document.getElementById('said').textContent.endsWith('\u00a0'));
  assert.equal((await saidNow()).trim(), 'Computer played: pawn c7 to c5');
  assert.match(await page.$eval('#position-list', (e) => e.textContent), /To move: White/);
  await page.close();
});

// The keys reach every control and the game: Tab goes from the screen to the page's buttons, a
// command pressed from the keyboard hands the focus back to the screen.
test('the game plays by keyboard alone', async () => {
  const page = await startGame();
  const focused = () => page.evaluate(() => document.activeElement.id ||
                                            document.activeElement.dataset.command || '');
  assert.equal(await focused(), 'keys');
  const seen = [];
  for (let i = 0; i < 20 && !seen.includes('BE'); ++i) {
    await page.keyboard.press('Tab');
    seen.push(await focused());
  }
  assert.ok(seen.includes('save-record') && seen.includes('AN'), seen.join());
  const prompts = await promptsSoFar(page);
  await page.keyboard.press('Enter');
  await nextPrompt(page, prompts);
  assert.match(await panelText(page), /Zadej tah:BE\nOceneni pozice: 0\n/);
  assert.equal(await focused(), 'keys');
  await page.keyboard.type('e2e4');
  await waitForPanel(page, 'Pocitac zahral');
  await page.close();
});
