// Drives `veneerkit lsp` with the language client libraries of the npm registry
// (vscode-jsonrpc, vscode-languageserver-protocol): a theme's module file opened, a mistake typed
// into it, and back its diagnostics, completion, hover, colours, a definition, and a code action
// whose edit mends a second mistake; then shutdown and exit.
// Usage: node node_session.js TOOL SKINS-COPY
'use strict';
const assert = require('assert');
const childProcess = require('child_process');
const path = require('path');
const fs = require('fs');
const rpc = require('vscode-jsonrpc/node');
const lsp = require('vscode-languageserver-protocol');

const [tool, skins] = process.argv.slice(2);
const mainFile = path.join(skins, 'default', 'main', 'skin.ini');
const commonFile = path.join(skins, 'default', 'common', 'skin.ini');
const uri = 'file://' + mainFile;
const text = fs.readFileSync(mainFile, 'utf8');
const lines = text.split('\n');
const lineOf = (start) => lines.findIndex((line) => line.startsWith(start));

async function main() {
  const server = childProcess.spawn(tool, ['lsp'], {stdio: ['pipe', 'pipe', 'inherit']});
  const exited = new Promise((resolve) => server.on('exit', (code) => resolve(code)));
  const connection = rpc.createMessageConnection(new rpc.StreamMessageReader(server.stdout),
                                                 new rpc.StreamMessageWriter(server.stdin));
  const published = [];
  let onPublish = () => {};
  connection.onNotification(lsp.PublishDiagnosticsNotification.type, (params) => {
    published.push(params);
    onPublish();
  });
  const nextPublish = () => new Promise((resolve) => { onPublish = resolve; });
  connection.listen();

  const init = await connection.sendRequest(lsp.InitializeRequest.type,
      {processId: process.pid, rootUri: null, capabilities: {}});
  assert.strictEqual(init.capabilities.textDocumentSync.change,
                     lsp.TextDocumentSyncKind.Incremental);
  await connection.sendNotification(lsp.InitializedNotification.type, {});

  let publish = nextPublish();
  await connection.sendNotification(lsp.DidOpenTextDocumentNotification.type,
      {textDocument: {uri, languageId: 'ini', version: 1, text}});
  await publish;
  assert.deepStrictEqual(published.pop().diagnostics, [], 'the example has no finding');

  // The mistake: "Background" of [MainWindow] misspelt, by an edit of one line.
  const background = lineOf('Background=#FFFFFF');
  publish = nextPublish();
  await connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
    textDocument: {uri, version: 2},
    contentChanges: [{range: {start: {line: background, character: 4},
                              end: {line: background, character: 5}}, text: ''}],
  });
  await publish;
  const diagnostics = published.pop().diagnostics;
  assert.strictEqual(diagnostics.length, 1);
  assert.strictEqual(diagnostics[0].code, 'unknown-key');
  assert.strictEqual(diagnostics[0].range.start.line, background);
  assert.match(diagnostics[0].message, /did you mean Background/);

  const completion = await connection.sendRequest(lsp.CompletionRequest.type,
      {textDocument: {uri}, position: {line: background, character: 0}});
  const offered = completion.items.find((item) => item.label === 'Background');
  assert.ok(offered, 'Background is offered in [MainWindow]');
  assert.match(offered.detail, /colour/);
  assert.strictEqual(offered.kind, lsp.CompletionItemKind.Property);

  // The fonts the schema lists, after "=".
  const fonts = await connection.sendRequest(lsp.CompletionRequest.type,
      {textDocument: {uri}, position: {line: lineOf('FontName='), character: 9}});
  assert.ok(fonts.items.some((item) => item.label === 'Tahoma'), 'the schema\'s fonts are offered');

  const hover = await connection.sendRequest(lsp.HoverRequest.type,
      {textDocument: {uri}, position: {line: lineOf('Title='), character: 1}});
  assert.match(hover.contents.value, /`Default Demo`/);
  assert.match(hover.contents.value, new RegExp(`main/skin.ini, line ${lineOf('Title=') + 1}`));

  const textColour = lineOf('TextColor=');
  const colourHover = await connection.sendRequest(lsp.HoverRequest.type,
      {textDocument: {uri}, position: {line: textColour, character: 1}});
  assert.match(colourHover.contents.value, /data:image\/svg\+xml.*`#202020`/);

  const colours = await connection.sendRequest(lsp.DocumentColorRequest.type,
      {textDocument: {uri}});
  const hoverColour = colours.find((c) => c.range.start.line === lineOf('HoverColor='));
  assert.deepStrictEqual(
      [hoverColour.color.red, hoverColour.color.green, hoverColour.color.blue].map(
          (v) => Math.round(v * 255)),
      [173, 214, 255]);
  const presentations = await connection.sendRequest(lsp.ColorPresentationRequest.type, {
    textDocument: {uri}, color: {red: 1, green: 0.5, blue: 0, alpha: 1},
    range: hoverColour.range,
  });
  assert.deepStrictEqual(presentations.map((p) => p.label), ['#FF8000', '255,128,0']);

  // The module leaves FontName empty, so the common file's key answers.
  const definition = await connection.sendRequest(lsp.DefinitionRequest.type,
      {textDocument: {uri}, position: {line: lineOf('FontName='), character: 1}});
  const commonLines = fs.readFileSync(commonFile, 'utf8').split('\n');
  assert.strictEqual(definition.uri, 'file://' + commonFile);
  assert.strictEqual(definition.range.start.line,
                     commonLines.findIndex((line) => line.startsWith('FontName=')));

  // A second mistake that lint has a fix for: a letter outside ASCII in a file without a byte
  // order mark, which the two builds read differently.
  const title = lineOf('Title=');
  publish = nextPublish();
  await connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
    textDocument: {uri, version: 3},
    contentChanges: [{range: {start: {line: title, character: 6}, end: {line: title, character: 6}},
                      text: '\u00e9'}],
  });
  await publish;
  const nonAscii = published.pop().diagnostics.find((d) => d.code === 'non-ascii-without-bom');
  assert.ok(nonAscii, 'the letter outside ASCII is found');
  const actions = await connection.sendRequest(lsp.CodeActionRequest.type, {
    textDocument: {uri}, range: nonAscii.range, context: {diagnostics: [nonAscii]},
  });
  assert.strictEqual(actions.length, 1);
  assert.strictEqual(actions[0].kind, lsp.CodeActionKind.QuickFix);
  assert.match(actions[0].title, /byte order mark/);
  const edits = actions[0].edit.changes[uri];
  assert.deepStrictEqual(edits, [{range: {start: {line: 0, character: 0},
                                          end: {line: 0, character: 0}},
                                  newText: '\ufeff'}]);
  // The edit applied as the editor would: the finding goes.
  publish = nextPublish();
  await connection.sendNotification(lsp.DidChangeTextDocumentNotification.type, {
    textDocument: {uri, version: 4},
    contentChanges: [{range: edits[0].range, text: edits[0].newText}],
  });
  await publish;
  assert.deepStrictEqual(published.pop().diagnostics.map((d) => d.code), ['unknown-key']);

  await connection.sendRequest(lsp.ShutdownRequest.type);
  await connection.sendNotification(lsp.ExitNotification.type);
  assert.strictEqual(await exited, 0);
  connection.dispose();
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
